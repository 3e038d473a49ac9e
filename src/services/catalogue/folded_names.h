#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// How names are folded before they are compared.
//  - Case: full Unicode lower-casing, no locale; the name orders use it.
//  - Search: what a viewer typing a name expects to match. Case folded (ß is "ss", final
//    sigma is sigma); compatibility forms taken apart (ligatures, full-width letters, Arabic
//    presentation forms); every non-spacing mark dropped, so Latin accents (é is e), Arabic
//    tashkeel and the hamza or madda riding on a letter go (أ إ آ are ا, ؤ is و, ئ is ي); ٱ is
//    ا, ة is ه, ى and Persian ی are ي, Persian ک is ك; tatweel and invisible format characters
//    (direction marks, joiners) dropped; Arabic-Indic digits are ASCII digits; any run of
//    white space is one space.
enum class Folding { Case, Search };

// Names folded and kept one after the other in one text: tens of thousands of names cost one
// allocation, and sorting or filtering them reads memory in order.
class FoldedNames {
public:
    explicit FoldedNames(Folding folding = Folding::Case) : _folding(folding) {}

    void reserve(qsizetype names, qsizetype units);
    void append(const QString& name);

    qsizetype size() const { return _starts.size() - 1; }
    QStringView at(qsizetype i) const {
        return QStringView(_text).sliced(_starts.at(i), _starts.at(i + 1) - _starts.at(i));
    }

    // One text folded for search, as append() folds a name.
    static QString searchKey(QStringView text);

private:
    void _appendLowerCase(const QString& name);

    Folding _folding;
    QString _text;
    QList<qsizetype> _starts{0};
};
