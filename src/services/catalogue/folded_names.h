#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Names lower-cased (full Unicode lower-casing, no locale) and kept one after the other in one
// text: tens of thousands of names cost one allocation, and sorting or filtering them reads
// memory in order.
class FoldedNames {
public:
    void reserve(qsizetype names, qsizetype units);
    void append(const QString& name);

    qsizetype size() const { return _starts.size() - 1; }
    QStringView at(qsizetype i) const {
        return QStringView(_text).sliced(_starts.at(i), _starts.at(i + 1) - _starts.at(i));
    }

private:
    QString _text;
    QList<qsizetype> _starts{0};
};
