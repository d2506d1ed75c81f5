#pragma once

#include "xlsx_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstring>
#include <memory>
#include <string>

namespace xlsx {

class ZipPartDevice;

// Byte equality, inline: names are compared for every tag of a sheet.
inline bool sameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0);
}

// Appends in place: QByteArray::append(view) goes through the general insert, which shows
// in a profile when called for every cell and tag.
inline void appendBytes(QByteArray &to, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    const qsizetype at = to.size();
    to.resize(at + bytes.size());
    std::memcpy(to.data() + at, bytes.data(), size_t(bytes.size()));
}

// A lean pull parser for the big parts (sheets, shared strings): it reads the UTF-8 bytes
// of the part in chunks and hands out names, attributes and text as byte views, so that
// a cell costs no QString until its value is wanted. It checks what a reader must to
// refuse a broken part (tags nest and close, entities are known, no DTD) and nothing
// more; names keep their prefix off, whatever prefix the writer chose. Every failure
// throws Error naming the part.
class PullXml {
public:
    enum class Token { StartElement, EndElement, Text, EndDocument };

    PullXml(std::unique_ptr<ZipPartDevice> device, QString partName);
    ~PullXml();

    Token next();

    // The element's local name (StartElement, EndElement).
    QByteArrayView name() const { return m_name; }
    // An attribute of the current start element by its qualified name, entities
    // resolved; a null view when it is missing. Valid until the next call of `next`.
    QByteArrayView attribute(QByteArrayView qualifiedName);
    // The decoded text of a Text token (character data, entities, CDATA). Valid until
    // the next call of `next`.
    QByteArrayView text() const { return m_text; }

    [[noreturn]] void fail(const QString &why) const;

private:
    struct Attribute {
        QByteArrayView name;
        QByteArrayView rawValue;
    };

    bool fill();
    void start();
    qsizetype find(qsizetype from, QByteArrayView needle);
    qsizetype findTagEnd();
    Token readEndTag();
    Token readStartTag();
    bool readMarkup(Token *token);
    bool readText();
    QByteArrayView decoded(QByteArrayView raw, bool attribute, QByteArray &storage) const;
    void checkEnd() const;

    std::unique_ptr<ZipPartDevice> m_device;
    QString m_partName;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    qsizetype m_linesBefore = 0; // newlines in bytes dropped from the buffer
    bool m_eof = false;
    bool m_started = false;       // the first bytes were looked at (BOM, encoding)
    bool m_pendingEnd = false;    // an empty element's end is still to be reported
    bool m_rootSeen = false;

    // Views into m_buffer: it is only moved when the next token is read.
    QByteArrayView m_name;
    QByteArrayView m_text;
    QList<Attribute> m_attributes;
    QList<QByteArray> m_decodedAttributes;
    QByteArray m_decodedText;
    std::string m_openNames;       // qualified names of the open elements, one after another
    QList<qsizetype> m_openStarts; // where each begins in m_openNames
};

} // namespace xlsx
