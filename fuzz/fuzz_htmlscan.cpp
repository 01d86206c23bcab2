// The HTML scan on arbitrary text (UTF-8), as the package checker and the quiz review scan a lab
// document or a question file, and the character reference decoding on the same text. An answer
// is always fine; a crash, a hang or a sanitizer report is not, nor a token list that breaks what
// HtmlScan.h promises: tokens in the order of the text, apart from each other, inside it, on the
// line where they start, at most MaxHtmlTokens of them.

#include "labwork/HtmlScan.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kelvo;

namespace {

constexpr int FirstLine = 3;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkTokens(QStringView html, const QList<HtmlToken> &tokens, bool cutShort)
{
    require(tokens.size() <= MaxHtmlTokens);
    require(cutShort == (tokens.size() == MaxHtmlTokens && tokens.last().end < html.size()));
    const LineIndex lines(html, FirstLine);
    qsizetype previousEnd = 0;
    for (const HtmlToken &token : tokens) {
        require(previousEnd <= token.start && token.start <= token.end && token.end <= html.size());
        require(token.line == lines.lineAt(token.start));
        if (token.kind == HtmlToken::Kind::Text)
            require(token.text == html.sliced(token.start, token.end - token.start));
        if (token.kind == HtmlToken::Kind::StartTag || token.kind == HtmlToken::Kind::EndTag) {
            require(!token.name.isEmpty());
            int attributeLine = token.line;
            for (const HtmlAttribute &attribute : token.attributes) {
                require(attribute.line >= attributeLine);
                attributeLine = attribute.line;
            }
        }
        previousEnd = token.end;
    }
    // Asked backwards, the index counts again from the start.
    if (!tokens.isEmpty())
        require(lines.lineAt(tokens.first().start) == tokens.first().line);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    bool cutShort = false;
    const QList<HtmlToken> tokens = scanHtml(html, FirstLine, &cutShort);
    checkTokens(html, tokens, cutShort);
    // A reference is never shorter than what it stands for.
    require(decodeCharacterReferences(html).size() <= html.size());
    return 0;
}
