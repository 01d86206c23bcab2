#include "platform/TerminalText.h"

#include "platform/TerminationSignals.h"

namespace kelvo {

namespace {

bool needsEscape(char16_t c)
{
    if (c == u'\n' || c == u'\t')
        return false;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString escapeControlCharacters(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (!needsEscape(c.unicode())) {
            escaped += c;
            continue;
        }
        static constexpr char Hex[] = "0123456789ABCDEF";
        escaped += QLatin1String("\\u");
        for (int shift = 12; shift >= 0; shift -= 4)
            escaped += QLatin1Char(Hex[(c.unicode() >> shift) & 0xF]);
    }
    return escaped;
}

void writeTerminalLine(std::FILE *stream, const QString &text)
{
    // Flushing first puts text already buffered by stdio before this direct write to the
    // descriptor.
    std::fflush(stream);
    writeUnlessTerminated(fileno(stream), QByteArray(escapeControlCharacters(text).toUtf8() + '\n'));
}

} // namespace kelvo
