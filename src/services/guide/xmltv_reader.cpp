/*
 * Turns the bytes of a guide into channel and programme records in one forward pass. feed() passes
 * each chunk to the gzip stage, which hands XML bytes back to _xml(); the first of them are held
 * until the encoding is checked. _pump() then drains the XML reader's tokens into _start() and
 * _end(), which build one record at a time and give it to its receiver. The first failure sticks
 * and stops the rest, and finish() must come last, since only it can tell a whole guide from one
 * cut short.
 */
#include "services/guide/xmltv_reader.h"

#include "services/guide/xmltv_limits.h"
#include "services/guide/xmltv_time.h"

namespace {

// The most that is held back while waiting for "?>", so a guide without a declaration does not
// pile up in memory.
constexpr qsizetype kDeclarationBytes = 512;

// Trims before cutting, so leading spaces do not use up the limit.
QString cut(QStringView text) {
    return text.trimmed().left(XmltvLimits::kMaxTextChars).toString();
}

bool isWebAddress(QStringView v) {
    return v.startsWith(u"http://", Qt::CaseInsensitive) ||
           v.startsWith(u"https://", Qt::CaseInsensitive);
}

// The encoding an XML declaration names, empty when it names none. Only looks at the
// declaration itself: "<?xml … encoding="…" … ?>".
QByteArray declaredEncoding(const QByteArray& head) {
    // Steps over a UTF-8 byte order mark, which may stand before the declaration.
    qsizetype at = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (!head.mid(at).startsWith("<?xml"))
        return {};
    const qsizetype end = head.indexOf("?>", at);
    const QByteArray declaration = head.mid(at, end < 0 ? -1 : end - at);
    const qsizetype key = declaration.indexOf("encoding");
    if (key < 0)
        return {};
    qsizetype p = declaration.indexOf('=', key);
    // "?" marks an encoding that is named but cannot be read, such as encoding=utf-8 without
    // quotes. It is on no list of known names, so the guide is refused, while an empty result is
    // accepted.
    if (p < 0)
        return "?";
    ++p;
    while (p < declaration.size() && declaration[p] == ' ')
        ++p;
    if (p >= declaration.size() || (declaration[p] != '"' && declaration[p] != '\''))
        return "?";
    const qsizetype close = declaration.indexOf(declaration[p], p + 1);
    if (close < 0)
        return "?";
    return declaration.mid(p + 1, close - p - 1).trimmed().toLower();
}

// An empty name passes because XML without a declared encoding is UTF-8 by default.
bool knownEightBitEncoding(const QByteArray& name) {
    return name.isEmpty() || name == "utf-8" || name == "utf8" || name == "us-ascii" ||
           name == "ascii" || name == "iso-8859-1" || name == "latin1" || name == "latin-1";
}

} // namespace

// The gzip stage calls back through the captured `this`, so the reader has to stay at one address
// while it is fed.
XmltvReader::XmltvReader(ChannelReceiver channels, ProgrammeReceiver programmes)
    : _onChannel(std::move(channels)), _onProgramme(std::move(programmes)),
      _gzip([this](QByteArrayView xml) { return _xml(xml); }, XmltvLimits::kMaxXmlBytes) {}

bool XmltvReader::feed(QByteArrayView bytes) {
    if (_failed)
        return false;
    _bytes += bytes.size();
    // When _xml() has already failed, its reason stands and the gzip state is not consulted.
    if (!_gzip.feed(bytes) && !_failed) {
        if (_gzip.state() == GzipStream::State::Damaged)
            _fail(XmltvOutcome::Malformed, QStringLiteral("damaged compressed data"));
        else if (_gzip.state() == GzipStream::State::TooLarge)
            _fail(XmltvOutcome::TooLarge, QStringLiteral("guide too large"));
    }
    return !_failed;
}

bool XmltvReader::_xml(QByteArrayView bytes) {
    if (_failed)
        return false;
    if (!_declarationChecked) {
        _head.append(bytes);
        // True here asks for more bytes; nothing has reached the XML reader yet. finish() deals
        // with a guide that ends while still held.
        if (_head.size() < kDeclarationBytes && !_head.contains("?>"))
            return true;
        if (!_checkDeclaration())
            return false;
        _xmlReader.addData(std::exchange(_head, {}));
    } else {
        _xmlReader.addData(bytes.toByteArray());
    }
    _pump();
    return !_failed;
}

bool XmltvReader::_checkDeclaration() {
    // Set before the check, so the check runs once even when it fails.
    _declarationChecked = true;
    const QByteArray encoding = declaredEncoding(_head);
    // The first bytes are one-byte text ("<?xml"): a declaration of anything but a one-byte
    // encoding Qt knows is wrong for them, or unknown.
    if (!knownEightBitEncoding(encoding) && !_head.startsWith("\xFF\xFE") &&
        !_head.startsWith("\xFE\xFF")) {
        _fail(XmltvOutcome::Unsupported,
              QStringLiteral("unsupported encoding %1").arg(QString::fromLatin1(encoding)));
        return false;
    }
    return true;
}

// Runs until the XML reader has used up its bytes, a failure occurs or the root closes. Whatever
// follows </tv> is not parsed.
void XmltvReader::_pump() {
    while (!_failed && !_rootClosed) {
        switch (_xmlReader.readNext()) {
        case QXmlStreamReader::StartElement:
            _start();
            break;
        case QXmlStreamReader::EndElement:
            _end();
            break;
        case QXmlStreamReader::Characters:
            // One text can come in several pieces, so they are joined up to the limit: with 8,000
            // characters held, at most 192 more are taken of the 8,192 allowed. Text inside deeper
            // elements is joined too, as _field stays set until the depth 3 element ends.
            if (_field != Field::None && _text.size() < XmltvLimits::kMaxTextChars)
                _text.append(_xmlReader.text().left(XmltvLimits::kMaxTextChars - _text.size()));
            break;
        case QXmlStreamReader::Invalid:
            // A premature end only means the bytes so far are used up; reading resumes after the
            // next addData().
            if (_xmlReader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                _fail(XmltvOutcome::Malformed, _xmlReader.errorString());
            return;
        case QXmlStreamReader::EndDocument:
            return;
        default:
            break;
        }
    }
}

void XmltvReader::_start() {
    // Counts open elements, and _end() takes each off again: the root is 1, a channel or programme
    // 2, their fields 3. Sixteen levels pass and the seventeenth fails.
    if (++_depth > XmltvLimits::kMaxDepth) {
        _fail(XmltvOutcome::TooLarge, QStringLiteral("elements nested too deep"));
        return;
    }
    const QStringView name = _xmlReader.name();
    const QXmlStreamAttributes attributes = _xmlReader.attributes();
    if (_depth == 1) {
        if (name != u"tv")
            _fail(XmltvOutcome::Malformed, QStringLiteral("not a guide"));
        _sawRoot = true;
        return;
    }
    if (_depth == 2) {
        if (name == u"channel") {
            _inChannel = true;
            _channel = {};
            _channel.id = cut(attributes.value(QLatin1String("id")));
        } else if (name == u"programme") {
            _inProgramme = true;
            _programme = {};
            _programme.channelId = cut(attributes.value(QLatin1String("channel")));
            _programme.catchupId = cut(attributes.value(QLatin1String("catchup-id")));
            const auto start = XmltvTime::parse(attributes.value(QLatin1String("start")));
            // Without a stop, a programme lasts until the next one (the store works it out).
            const bool hasStop = attributes.hasAttribute(QLatin1String("stop"));
            // A missing stop becomes 0, while one that is present but unreadable has no value and
            // gets the programme dropped.
            const auto stop = hasStop ? XmltvTime::parse(attributes.value(QLatin1String("stop")))
                                      : std::optional<qint64>(0);
            // A stop equal to the start is dropped, a length of exactly 48 hours is kept, and one
            // second more is dropped.
            _keepProgramme = !_programme.channelId.isEmpty() && start && stop &&
                             (!hasStop || (*stop > *start &&
                                           *stop - *start <= XmltvLimits::kMaxProgrammeSeconds));
            if (_keepProgramme) {
                _programme.start = *start;
                _programme.stop = *stop;
            }
        }
        return;
    }
    if (_depth != 3)
        return;
    // Cleared for each field element, so an element that is not wanted collects no text.
    _text.clear();
    _field = Field::None;
    if (_inChannel) {
        // Names past the limit are ignored and do not fail the guide; blank ones are not stored
        // and so do not count towards it.
        if (name == u"display-name" && _channel.displayNames.size() < XmltvLimits::kMaxDisplayNames)
            _field = Field::DisplayName;
        else if (name == u"icon" && _channel.icon.isEmpty() &&
                 isWebAddress(attributes.value(QLatin1String("src"))))
            _channel.icon = cut(attributes.value(QLatin1String("src")));
    } else if (_inProgramme && _keepProgramme) {
        // The test is for an empty value, so a blank first title leaves room for the next one. The
        // same holds for the other fields.
        if (name == u"title" && _programme.title.isEmpty())
            _field = Field::Title;
        else if (name == u"sub-title" && _programme.subTitle.isEmpty())
            _field = Field::SubTitle;
        else if (name == u"desc" && _programme.description.isEmpty())
            _field = Field::Description;
        else if (name == u"category" && _programme.category.isEmpty())
            _field = Field::Category;
        else if (name == u"icon" && _programme.icon.isEmpty() &&
                 isWebAddress(attributes.value(QLatin1String("src"))))
            _programme.icon = cut(attributes.value(QLatin1String("src")));
    }
}

void XmltvReader::_end() {
    // _depth still includes the element that is closing, as it is lowered at the end of this
    // method.
    if (_depth == 3 && _field != Field::None) {
        QString text = _text.trimmed();
        switch (_field) {
        case Field::Title:
            _programme.title = std::move(text);
            break;
        case Field::SubTitle:
            _programme.subTitle = std::move(text);
            break;
        case Field::Description:
            _programme.description = std::move(text);
            break;
        case Field::Category:
            _programme.category = std::move(text);
            break;
        case Field::DisplayName:
            if (!text.isEmpty())
                _channel.displayNames.append(std::move(text));
            break;
        case Field::None:
            break;
        }
        _field = Field::None;
    } else if (_depth == 2 && _inChannel) {
        _inChannel = false;
        // A channel without an id is neither counted nor passed on.
        if (!_channel.id.isEmpty()) {
            // Counted before it is handed over, so the channel that breaks the limit does not
            // reach the receiver.
            if (++_result.channels > XmltvLimits::kMaxChannels)
                _fail(XmltvOutcome::TooLarge, QStringLiteral("too many channels"));
            else if (!_onChannel(std::move(_channel)))
                _fail(XmltvOutcome::Stopped);
        }
    } else if (_depth == 2 && _inProgramme) {
        _inProgramme = false;
        if (!_keepProgramme) {
            // Dropped programmes have a count of their own and do not use up the programme limit.
            ++_result.dropped;
        } else if (++_result.programmes > XmltvLimits::kMaxProgrammes) {
            _fail(XmltvOutcome::TooLarge, QStringLiteral("too many programmes"));
        } else if (!_onProgramme(std::move(_programme))) {
            _fail(XmltvOutcome::Stopped);
        }
    } else if (_depth == 1) {
        _rootClosed = true;
    }
    --_depth;
}

void XmltvReader::_fail(XmltvOutcome outcome, const QString& detail) {
    // Keeps the first reason, as stopping the stream part-way can bring on further errors.
    if (_failed)
        return;
    _failed = true;
    _result.outcome = outcome;
    _result.detail = detail;
}

XmltvResult XmltvReader::finish() {
    if (!_failed) {
        _gzip.finish();
        // A guide shorter than 512 bytes and without "?>" is still held in _head, so it is checked
        // and parsed now.
        if (!_declarationChecked && !_head.isEmpty() && _checkDeclaration()) {
            _xmlReader.addData(std::exchange(_head, {}));
            _pump();
        }
    }
    if (!_failed) {
        // Emptiness is tested first: a clean compressed stream of nothing also has no closed root
        // and would otherwise count as truncated or malformed. When none of these tests applies,
        // the outcome keeps its initial Complete.
        if (_bytes == 0 ||
            (!_sawRoot && _gzip.compressed() && _gzip.endedCleanly() && _gzip.written() == 0))
            _fail(XmltvOutcome::Empty);
        else if (!_gzip.endedCleanly())
            _fail(XmltvOutcome::Truncated, QStringLiteral("compressed data cut short"));
        else if (!_rootClosed)
            _fail(_sawRoot || _xmlReader.error() == QXmlStreamReader::PrematureEndOfDocumentError
                      ? XmltvOutcome::Truncated
                      : XmltvOutcome::Malformed,
                  _xmlReader.errorString());
    }
    return _result;
}
