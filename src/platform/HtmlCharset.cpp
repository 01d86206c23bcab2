/*
 * Works out which charset an HTML document uses and encodes text to match it. htmlCharset takes a
 * charset= declaration from the first 4096 bytes when there is no byte order mark, and otherwise
 * uses guessTextEncoding. withoutUtf16 turns UTF-16 documents into UTF-8. encodeForHtml writes
 * UTF-8, Windows-1251 with references, or ASCII with references for any other charset.
 */
#include "platform/HtmlCharset.h"

#include "platform/CodePages.h"

namespace kelvo {

namespace {

// How far into a document a declaration is looked for; browsers look at the first kilobytes.
constexpr qsizetype DeclarationWindow = 4096;

// Only lower case is needed because the head is lower-cased before scanning.
bool isCharsetCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
}

// Every non-ASCII character becomes a decimal reference; a surrogate pair gives one, so U+1F600
// becomes "&#128512;".
QByteArray asciiReferences(QStringView text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text[i].unicode();
        if (u < 0x80) {
            bytes.append(char(u));
            continue;
        }
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        bytes.append("&#").append(QByteArray::number(quint32(u))).append(';');
    }
    return bytes;
}

// The charset that a document declares near its top, lower case; empty without one.
QByteArray declaredCharset(QByteArrayView document)
{
    const QByteArray head = document.first(qMin(document.size(), DeclarationWindow)).toByteArray().toLower();
    // `<meta charset="UTF-8">` yields "utf-8". A "charset" not followed by "=" or a value moves
    // the search on to the next occurrence.
    qsizetype at = head.indexOf("charset");
    while (at >= 0) {
        qsizetype i = at + 7;
        while (i < head.size() && (head[i] == ' ' || head[i] == '\t'))
            ++i;
        if (i < head.size() && head[i] == '=') {
            ++i;
            while (i < head.size() && (head[i] == ' ' || head[i] == '"' || head[i] == '\''))
                ++i;
            qsizetype end = i;
            while (end < head.size() && isCharsetCharacter(head[end]))
                ++end;
            if (end > i)
                return head.mid(i, end - i);
        }
        at = head.indexOf("charset", at + 7);
    }
    return {};
}

} // namespace

QByteArray htmlCharset(QByteArrayView document)
{
    // A byte order mark outranks any declaration inside the document.
    if (byteOrderMarkLength(document) == 0) {
        if (const QByteArray declared = declaredCharset(document); !declared.isEmpty())
            return declared;
    }
    switch (guessTextEncoding(document)) {
    case TextEncoding::Utf8:
        return "utf-8";
    case TextEncoding::Utf16LE:
        return "utf-16le";
    case TextEncoding::Utf16BE:
        return "utf-16be";
    case TextEncoding::Windows1251:
        break;
    }
    return "windows-1251";
}

QByteArray withoutUtf16(QByteArray document)
{
    if (!htmlCharset(document).startsWith("utf-16"))
        return document;
    // With the leading UTF-8 mark, htmlCharset of the result reports "utf-8" even if the text
    // still declares utf-16.
    return QByteArrayLiteral("\xEF\xBB\xBF") + decodeDataText(document).toUtf8();
}

QByteArray encodeForHtml(QStringView text, QByteArrayView charset)
{
    if (charset == "utf-8" || charset == "utf8")
        return text.toUtf8();
    if (charset == "windows-1251" || charset == "cp1251" || charset == "x-cp1251")
        return encodeWindows1251ForHtml(text);
    return asciiReferences(text);
}

} // namespace kelvo
