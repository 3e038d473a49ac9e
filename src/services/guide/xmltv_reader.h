#pragma once

#include "models/guide_channel.h"
#include "models/guide_programme.h"
#include "services/guide/gzip_stream.h"

#include <QByteArrayView>
#include <QString>
#include <QXmlStreamReader>

#include <functional>

// How reading a guide ended. Only Complete means the whole guide was read.
enum class XmltvOutcome {
    Complete,
    Empty,       // no bytes, or a compressed stream of none
    Truncated,   // the document or the compressed stream stopped part-way
    Malformed,   // not well-formed XML, damaged compressed data, or a root other than <tv>
    Unsupported, // an encoding this reader does not know, or one that is not what the bytes are
    TooLarge,    // past a size, depth or count limit
    Stopped,     // the receiver asked to stop
};

struct XmltvResult {
    XmltvOutcome outcome = XmltvOutcome::Complete;
    QString detail; // what the XML reader said, for the log
    int channels = 0;
    qint64 programmes = 0;
    qint64 dropped = 0; // programmes without a channel, with a bad time or a stop before start
};

// Reads an XMLTV guide, plain or gzip-compressed, as its bytes arrive: feed() each chunk, then
// finish(). Channels and programmes go to the receivers as soon as they are read; the receivers
// return false to stop. Texts are trimmed and cut at XmltvLimits::kMaxTextChars; of repeated
// titles, descriptions or categories the first is kept.
class XmltvReader {
public:
    using ChannelReceiver = std::function<bool(GuideChannel&&)>;
    using ProgrammeReceiver = std::function<bool(GuideProgramme&&)>;

    XmltvReader(ChannelReceiver channels, ProgrammeReceiver programmes);

    // False once reading cannot go on; finish() then says why.
    bool feed(QByteArrayView bytes);
    XmltvResult finish();

private:
    enum class Field { None, Title, SubTitle, Description, Category, DisplayName };

    bool _xml(QByteArrayView bytes);
    bool _checkDeclaration();
    void _pump();
    void _start();
    void _end();
    void _fail(XmltvOutcome outcome, const QString& detail = {});

    ChannelReceiver _onChannel;
    ProgrammeReceiver _onProgramme;
    GzipStream _gzip;
    QXmlStreamReader _xmlReader;
    qint64 _bytes = 0;
    QByteArray _head; // the first bytes, until the XML declaration is complete
    bool _declarationChecked = false;
    int _depth = 0;
    bool _sawRoot = false;
    bool _rootClosed = false;
    bool _failed = false;

    bool _inChannel = false;
    bool _inProgramme = false;
    bool _keepProgramme = false;
    Field _field = Field::None;
    QString _text;
    GuideChannel _channel;
    GuideProgramme _programme;
    XmltvResult _result;
};
