/*
 * Turns the byte stream of one workbook part into start, end and text tokens without building a
 * tree. A caller loops on `next`, which picks a reader by the first two bytes at m_pos; the reader
 * finds where its token ends, sets the views the accessors return and moves m_pos past it. Offsets
 * are counted from m_pos because `fill` may slide the unread bytes to the front of the buffer in
 * the middle of a search. Names, values and text are views into that buffer or into decoding
 * storage, so a caller must copy what it needs beyond the next call.
 */
#include "xlsx_pull_xml.h"

#include "xlsx_zip.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace xlsx {

namespace {

// Bytes asked of the device per read. A token longer than this is no error: the buffer grows by a
// further chunk on each `fill` until the token fits.
constexpr qsizetype kChunk = 64 * 1024;

// Newlines in the bytes: memchr skips the long stretches without one (libxlsxwriter
// writes a sheet on a single line), where a byte-by-byte count showed in profiles.
qsizetype newlines(const char *from, const char *to)
{
    qsizetype n = 0;
    while (from < to) {
        const void *hit = std::memchr(from, '\n', size_t(to - from));
        if (!hit)
            break;
        ++n;
        from = static_cast<const char *>(hit) + 1;
    }
    return n;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

QByteArrayView localPart(QByteArrayView qualified)
{
    // "x:row" gives "row"; a name without a colon comes back whole. The result points into the
    // same bytes as the argument.
    for (qsizetype i = qualified.size() - 1; i >= 0; --i) {
        if (qualified.at(i) == ':')
            return qualified.sliced(i + 1);
    }
    return qualified;
}

bool needsDecoding(QByteArrayView raw, bool attribute)
{
    // Must cover each byte that `decoded` rewrites: one missed here would reach the caller
    // unchanged.
    return std::any_of(raw.begin(), raw.end(), [&](char c) {
        return c == '&' || c == '\r' || (attribute && (c == '\n' || c == '\t'));
    });
}

bool isNameStart(char c)
{
    // Works by exclusion, so the bytes of non-ASCII UTF-8 names pass without being decoded.
    return !(isSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'' || c == '-'
             || c == '.' || (c >= '0' && c <= '9'));
}

bool isNameChar(char c)
{
    return !(isSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'');
}

bool isXmlChar(uint code)
{
    // Leaves out surrogates and most control characters, so a reference such as `&#0;` is refused
    // in `decoded`.
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
        || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

void appendUtf8(QByteArray &out, uint code)
{
    // Relies on the caller having checked the code with isXmlChar, so four bytes are enough.
    // U+00E9 takes the second branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

} // namespace

PullXml::PullXml(std::unique_ptr<ZipPartDevice> device, QString partName)
    : m_device(std::move(device)), m_partName(std::move(partName))
{
    // Room for up to a chunk of unread bytes plus the next chunk, so ordinary refills do not
    // reallocate.
    m_buffer.reserve(kChunk * 2);
}

// Defined here because the header only forward-declares ZipPartDevice, and unique_ptr needs the
// complete type to delete it.
PullXml::~PullXml() = default;

void PullXml::fail(const QString &why) const
{
    const qsizetype upTo = std::min(m_pos, m_end);
    const qsizetype line = m_linesBefore + newlines(m_buffer.cbegin(), m_buffer.cbegin() + upTo) + 1;
    throw Error(QStringLiteral("%1 的XML格式错误（第%2行）：%3").arg(m_partName).arg(line).arg(why));
}

// Drops what was read, then appends the next chunk; false at the end of the part.
bool PullXml::fill()
{
    if (m_eof)
        return false;
    if (m_pos > 0) {
        // Count before the move: these bytes are overwritten next, and `fail` could no longer see
        // their newlines.
        m_linesBefore += newlines(m_buffer.cbegin(), m_buffer.cbegin() + m_pos);
        std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, size_t(m_end - m_pos));
        m_end -= m_pos;
        m_pos = 0;
    }
    // Grown for a full chunk, then cut to what arrived. This may reallocate, so pointers into the
    // buffer taken before a `fill` are stale after it.
    m_buffer.resize(m_end + kChunk);
    const qint64 n = m_device->read(m_buffer.data() + m_end, kChunk);
    if (n < 0)
        throw Error(m_device->failure().isEmpty() ? QStringLiteral("%1 无法读取").arg(m_partName) : m_device->failure());
    m_end += n;
    m_buffer.resize(m_end);
    // Only a read of zero bytes ends the part; a short read does not. The flag keeps later calls
    // away from the device.
    if (n == 0)
        m_eof = true;
    return n > 0;
}

// The XML declaration says which encoding; the parts of a workbook are UTF-8 or, from a
// few writers, UTF-16 with a byte order mark. UTF-16 is turned into UTF-8 once.
void PullXml::start()
{
    m_started = true;
    // A read may deliver fewer bytes than asked for, so it is repeated until the encoding marks
    // can be compared or the part ends.
    while (m_end - m_pos < 4 && fill()) {
    }
    const QByteArrayView head(m_buffer.constData() + m_pos, m_end - m_pos);
    if (head.startsWith("\xEF\xBB\xBF")) {
        m_pos += 3;
        return;
    }
    // Without a byte order mark the leading '<' shows the byte order: 3C 00 is little-endian, 00
    // 3C big-endian. The explicit length 2 is needed because the literal contains a zero byte.
    const bool utf16le = head.startsWith("\xFF\xFE") || head.startsWith(QByteArrayView("<\0", 2));
    const bool utf16be = head.startsWith("\xFE\xFF") || head.startsWith(QByteArrayView("\0<", 2));
    if (!utf16le && !utf16be)
        return;
    // m_pos is still 0, so nothing is dropped and the whole part gathers in the buffer. It also
    // leaves m_eof set, so no raw UTF-16 can be appended behind the converted bytes later.
    while (fill()) {
    }
    QStringDecoder decode(utf16le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                          QStringConverter::Flag::ConvertInvalidToNull);
    const QString text = decode(QByteArrayView(m_buffer.constData() + m_pos, m_end - m_pos));
    m_buffer = text.toUtf8();
    if (m_buffer.startsWith("\xEF\xBB\xBF"))
        m_buffer.remove(0, 3);
    m_pos = 0;
    m_end = m_buffer.size();
}

// Where `needle` begins, counted from m_pos, reading more of the part as needed; -1 when
// the part ends first.
qsizetype PullXml::find(qsizetype from, QByteArrayView needle)
{
    for (;;) {
        const QByteArrayView window(m_buffer.constData() + m_pos, m_end - m_pos);
        const qsizetype at = window.indexOf(needle, from);
        if (at >= 0)
            return at;
        // Resumes at the first place where a match could still straddle the old end. With 10 bytes
        // and a needle of 3, starts 0 to 7 are ruled out, so the search goes on at 8. `max` keeps
        // it from going back before the caller's start.
        from = std::max<qsizetype>(from, window.size() - needle.size() + 1);
        if (!fill())
            return -1;
    }
}

// The offset of the '>' that ends the tag at m_pos; a '>' inside a quoted value does not.
qsizetype PullXml::findTagEnd()
{
    qsizetype i = 1;
    char quote = 0;
    for (;;) {
        // Taken anew after each `fill`, which may move the bytes; i and quote stay valid because i
        // counts from m_pos. In `<c r="a>b">` the '>' at 7 is inside quotes and the result is 10.
        const char *data = m_buffer.constData() + m_pos;
        const qsizetype size = m_end - m_pos;
        for (; i < size; ++i) {
            const char c = data[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i;
            } else if (c == '<') {
                fail(QStringLiteral("标签未结束"));
            }
        }
        if (!fill())
            fail(QStringLiteral("文档意外结束"));
    }
}

PullXml::Token PullXml::next()
{
    if (!m_started)
        start();
    // The end of `<c/>` is reported before more bytes are read, so `name` still returns the name
    // set by its start tag.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        return Token::EndElement;
    }
    for (;;) {
        // Running out of bytes is allowed only here, between tokens; `checkEnd` then decides
        // whether the document was complete.
        if (m_pos >= m_end && !fill()) {
            checkEnd();
            return Token::EndDocument;
        }
        if (m_buffer.at(m_pos) != '<') {
            if (readText())
                return Token::Text;
            continue;
        }
        // A chunk may end right after the '<', and the byte behind it selects the reader.
        while (m_end - m_pos < 2) {
            if (!fill())
                fail(QStringLiteral("文档意外结束"));
        }
        const char second = m_buffer.at(m_pos + 1);
        if (second == '/')
            return readEndTag();
        if (second == '?' || second == '!') {
            Token token;
            if (readMarkup(&token))
                return token;
            continue;
        }
        return readStartTag();
    }
}

// Character data up to the next tag; false when it lies outside the root element and is
// only white space (anything else there is an error).
bool PullXml::readText()
{
    qsizetype end = find(0, "<");
    // Text running to the end of the part is still returned if an element is open; the next call
    // of `next` then fails in `checkEnd`.
    if (end < 0)
        end = m_end - m_pos;
    const QByteArrayView raw(m_buffer.constData() + m_pos, end);
    m_pos += end;
    if (m_openStarts.isEmpty()) {
        if (!std::all_of(raw.begin(), raw.end(), isSpace)) {
            // Steps back so that `fail` counts lines up to where the stray text begins.
            m_pos -= end;
            fail(QStringLiteral("根元素之外有文本"));
        }
        return false;
    }
    m_text = decoded(raw, false, m_decodedText);
    return true;
}

// Comments, processing instructions and the XML declaration are skipped; CDATA is text;
// a DTD is refused (no entity tricks: workbook parts never carry one).
bool PullXml::readMarkup(Token *token)
{
    auto startsWith = [&](QByteArrayView prefix) {
        // Reads on until the prefix can be compared, since it may be split between two chunks. A
        // part that ends first simply does not match.
        while (m_end - m_pos < prefix.size()) {
            if (!fill())
                return false;
        }
        return QByteArrayView(m_buffer.constData() + m_pos, prefix.size()) == prefix;
    };
    if (m_buffer.at(m_pos + 1) == '?') {
        const qsizetype end = find(2, "?>");
        if (end < 0)
            fail(QStringLiteral("处理指令未结束"));
        m_pos += end + 2;
        return false;
    }
    if (startsWith("<!--")) {
        // Starting at 4 keeps `<!-->` from being closed by its own dashes; the 2 used for "?>"
        // above does the same for `<?>`.
        const qsizetype end = find(4, "-->");
        if (end < 0)
            fail(QStringLiteral("注释未结束"));
        m_pos += end + 3;
        return false;
    }
    if (startsWith("<![CDATA[")) {
        if (m_openStarts.isEmpty())
            fail(QStringLiteral("根元素之外有CDATA"));
        const qsizetype end = find(9, "]]>");
        if (end < 0)
            fail(QStringLiteral("CDATA未结束"));
        // Not passed through `decoded`, because '&' is an ordinary character here. In
        // `<![CDATA[a&b]]>` the end is found at 12, so the text is the 3 bytes from 9.
        m_text = QByteArrayView(m_buffer.constData() + m_pos + 9, end - 9);
        m_pos += end + 3;
        *token = Token::Text;
        return true;
    }
    if (startsWith("<!DOCTYPE"))
        throw Error(QStringLiteral("%1 含有不允许的DTD声明").arg(m_partName));
    fail(QStringLiteral("无法识别的标记"));
}

PullXml::Token PullXml::readEndTag()
{
    const qsizetype end = findTagEnd();
    QByteArrayView qualified(m_buffer.constData() + m_pos + 2, end - 2);
    // XML allows white space before the '>', as in `</row >`.
    qualified = qualified.trimmed();
    if (m_openStarts.isEmpty())
        fail(QStringLiteral("多余的结束标签"));
    // With worksheet and sheetData open, m_openNames is "worksheetsheetData" and the starts are 0
    // and 9, so the innermost name runs from 9 to the end. Prefixes are compared too: `</row>`
    // does not close `<x:row>`.
    const qsizetype top = m_openStarts.last();
    if (!sameBytes(QByteArrayView(m_openNames.data() + top, qsizetype(m_openNames.size()) - top), qualified))
        fail(QStringLiteral("结束标签与开始标签不匹配"));
    m_openNames.resize(size_t(top));
    m_openStarts.removeLast();
    m_name = localPart(qualified);
    m_pos += end + 1;
    return Token::EndElement;
}

PullXml::Token PullXml::readStartTag()
{
    const qsizetype end = findTagEnd();
    const char *tag = m_buffer.constData() + m_pos;
    qsizetype last = end; // one past the tag's content
    // A '/' that belongs to a quoted value is followed by its quote, so only a real empty-element
    // slash can stand here.
    const bool empty = tag[end - 1] == '/';
    if (empty)
        --last;
    qsizetype i = 1;
    if (i >= last || !isNameStart(tag[i]))
        fail(QStringLiteral("元素名无效"));
    while (i < last && isNameChar(tag[i]))
        ++i;
    const QByteArrayView qualified(tag + 1, i - 1);
    m_attributes.clear();
    m_decodedAttributes.clear();
    for (;;) {
        const qsizetype before = i;
        while (i < last && isSpace(tag[i]))
            ++i;
        if (i >= last)
            break;
        // If no white space was skipped, the attribute is glued to what precedes it, as in
        // `a="1"b="2"`, and the tag is refused.
        if (i == before || !isNameStart(tag[i]))
            fail(QStringLiteral("属性格式错误"));
        const qsizetype nameStart = i;
        while (i < last && isNameChar(tag[i]))
            ++i;
        const QByteArrayView attrName(tag + nameStart, i - nameStart);
        while (i < last && isSpace(tag[i]))
            ++i;
        if (i >= last || tag[i] != '=')
            fail(QStringLiteral("属性缺少值"));
        ++i;
        while (i < last && isSpace(tag[i]))
            ++i;
        if (i >= last || (tag[i] != '"' && tag[i] != '\''))
            fail(QStringLiteral("属性值缺少引号"));
        const char quote = tag[i++];
        const qsizetype valueStart = i;
        while (i < last && tag[i] != quote)
            ++i;
        if (i >= last)
            fail(QStringLiteral("属性值未结束"));
        // Stored undecoded; `attribute` resolves entities only for the values that are asked for.
        m_attributes.append({attrName, QByteArrayView(tag + valueStart, i - valueStart)});
        ++i;
    }
    if (m_openStarts.isEmpty()) {
        if (m_rootSeen)
            fail(QStringLiteral("多个根元素"));
        m_rootSeen = true;
    }
    if (empty) {
        // An empty element never enters the stack of open names; this flag alone produces its end
        // token.
        m_pendingEnd = true;
    } else {
        m_openStarts.append(qsizetype(m_openNames.size()));
        m_openNames.append(qualified.data(), size_t(qualified.size()));
    }
    m_name = localPart(qualified);
    m_pos += end + 1;
    return Token::StartElement;
}

QByteArrayView PullXml::attribute(QByteArrayView qualifiedName)
{
    // A linear search, as tags carry few attributes. If a name is repeated, the first one is
    // returned.
    for (const Attribute &attr : std::as_const(m_attributes)) {
        if (sameBytes(attr.name, qualifiedName)) {
            if (!needsDecoding(attr.rawValue, true))
                return attr.rawValue;
            // Each decoded value gets its own storage, so several can be used side by side.
            // Growing the list moves the QByteArray objects but not their heap bytes, and earlier
            // views hold.
            m_decodedAttributes.append(QByteArray());
            return decoded(attr.rawValue, true, m_decodedAttributes.last());
        }
    }
    return {};
}

// Entities and character references resolved, line ends normalised as XML says; the raw
// bytes themselves when there is nothing to change.
QByteArrayView PullXml::decoded(QByteArrayView raw, bool attribute, QByteArray &storage) const
{
    if (!needsDecoding(raw, attribute))
        return raw;
    storage.clear();
    storage.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '\r') {
            // Drops the '\r' of a pair and leaves the '\n' to the next turn, so "\r\n" becomes one
            // newline in text and one space in an attribute.
            if (i + 1 < raw.size() && raw.at(i + 1) == '\n')
                continue;
            storage.append(attribute ? ' ' : '\n');
        } else if (attribute && (c == '\n' || c == '\t')) {
            storage.append(' ');
        } else if (c != '&') {
            storage.append(c);
        } else {
            const qsizetype semi = raw.indexOf(';', i + 1);
            // Bounds the distance to the ';' so that a stray '&' does not swallow a long run of
            // text. The longest plain reference, `&#x10FFFF;`, has its ';' 9 bytes on.
            if (semi < 0 || semi - i > 12)
                fail(QStringLiteral("实体引用未结束"));
            const QByteArrayView entity = raw.sliced(i + 1, semi - i - 1);
            // Continues behind the ';', and the output is not scanned again: `&amp;lt;` gives the
            // text `&lt;`, not '<'.
            i = semi;
            if (entity == "lt")
                storage.append('<');
            else if (entity == "gt")
                storage.append('>');
            else if (entity == "amp")
                storage.append('&');
            else if (entity == "quot")
                storage.append('"');
            else if (entity == "apos")
                storage.append('\'');
            else if (entity.startsWith('#')) {
                bool ok = false;
                const bool hex = entity.size() > 1 && entity.at(1) == 'x';
                const QByteArrayView digits = entity.sliced(hex ? 2 : 1);
                // Digits are checked first because toUInt would also take a sign, as in `&#+65;`.
                const bool allDigits = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [&](char d) {
                    return (d >= '0' && d <= '9') || (hex && ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F')));
                });
                const uint code = allDigits ? digits.toByteArray().toUInt(&ok, hex ? 16 : 10) : 0;
                if (!ok || !isXmlChar(code))
                    fail(QStringLiteral("无效的字符引用 &%1;").arg(QString::fromUtf8(entity)));
                appendUtf8(storage, code);
            } else {
                fail(QStringLiteral("未知的实体 &%1;").arg(QString::fromUtf8(entity)));
            }
        }
    }
    return storage;
}

void PullXml::checkEnd() const
{
    if (!m_rootSeen)
        fail(QStringLiteral("文档为空"));
    if (!m_openStarts.isEmpty())
        fail(QStringLiteral("文档意外结束"));
}

} // namespace xlsx
