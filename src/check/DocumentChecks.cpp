/*
 * Checks the HTML documents and style sheets that chapters open. Each file is read once; the check
 * flags a charset declaration that the bytes contradict, scripts, and a missing "</body>". It
 * follows every reference found in tag attributes, in style elements and attributes, and in CSS
 * url() and @import. classify sorts each reference into ignored, script, unsupported or lab-folder
 * file. File references go through CheckContext::findFile, and a style sheet found this way is
 * checked in turn, with its own folder as the base for its references. The firstVisit keys stop
 * repeated visits and loops between sheets that import each other.
 */
#include "check/DocumentChecks.h"

#include "check/CheckContext.h"
#include "platform/CodePages.h"
#include "platform/HtmlCharset.h"
#include "platform/LabFolder.h"
#include "platform/RuntimeErrors.h"
#include "platform/TextFormat.h"
#include "text/CheckTexts.h"

#include <QDir>
#include <QStringDecoder>
#include <QUrl>

namespace kelvo::check {

namespace {

// Ignored covers empty references, in-page fragments and outside schemes; Script is "javascript:";
// Unsupported is any other scheme or a network path; File is a lab-folder file.
enum class LinkKind { Ignored, Script, Unsupported, File };

struct Link
{
    LinkKind kind = LinkKind::Ignored;
    QString name; // for a file: relative to the lab folder
};

// Follows the URI scheme rule: the first character is a letter, and later ones may also be digits,
// '+', '-' or '.'.
bool isSchemeCharacter(QChar c, bool first)
{
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return letter || (!first && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
}

// The scheme of an absolute reference, lower case; empty for a relative one.
QString schemeOf(QStringView reference)
{
    for (qsizetype i = 0; i < reference.size(); ++i) {
        if (reference[i] == u':')
            return i > 0 ? reference.first(i).toString().toLower() : QString();
        if (!isSchemeCharacter(reference[i], i == 0))
            return {};
    }
    return {};
}

// What a reference of a page served from the lab folder leads to. `base` is the folder (relative
// to the lab folder, "" for the folder itself) that relative references start from.
Link classify(QStringView written, const QString &base)
{
    const QStringView reference = written.trimmed();
    // Empty references and references starting with '#' point within the page and are ignored.
    if (reference.isEmpty() || reference.startsWith(u'#'))
        return {};
    const QString scheme = schemeOf(reference);
    if (scheme == u"javascript")
        return { LinkKind::Script, {} };
    // The desktop's browser opens these, or the page holds the data itself.
    static const QStringList outside = { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
        QStringLiteral("ftp"), QStringLiteral("data"), QStringLiteral("about"), QStringLiteral("tel") };
    if (outside.contains(scheme))
        return {};
    // Any other scheme, including a drive letter such as "C:", and any path beginning with "//" or
    // "\\" is unsupported.
    if (!scheme.isEmpty() || reference.startsWith(u"//") || reference.startsWith(u"\\\\"))
        return { LinkKind::Unsupported, {} };

    QStringView path = reference;
    // The query and the fragment are cut at whichever starts first: "pic.png?v=2#top" becomes
    // "pic.png", and a reference like "?x" leaves nothing and is ignored.
    const qsizetype end = std::min(path.indexOf(u'#') < 0 ? path.size() : path.indexOf(u'#'),
        path.indexOf(u'?') < 0 ? path.size() : path.indexOf(u'?'));
    path = path.first(end);
    if (path.isEmpty())
        return {};
    // The name is percent-decoded, so "my%20page.htm" becomes "my page.htm", and backslashes
    // become slashes.
    QString name = QUrl::fromPercentEncoding(path.toUtf8());
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A relative name starts from base: with base "css", "img/a.png" becomes "css/img/a.png". A
    // name beginning with '/' is left as it is, and "../" is not resolved here.
    if (!name.startsWith(QLatin1Char('/')) && !base.isEmpty())
        name = base + QLatin1Char('/') + name;
    return { LinkKind::File, name };
}

// Checks one reference; returns the file's path when it is there.
std::optional<QString> checkReference(
    CheckContext &context, const QString &reference, const QString &base, const QString &shownFile, int line)
{
    const Link link = classify(reference, base);
    switch (link.kind) {
    case LinkKind::Ignored:
        return std::nullopt;
    case LinkKind::Script:
        context.report().warning(shownFile, line, QStringLiteral("script"), CheckTexts::ScriptLink);
        return std::nullopt;
    case LinkKind::Unsupported:
        context.report().error(
            shownFile, line, QStringLiteral("unsupported-link"), format(CheckTexts::UnsupportedLink, { reference }));
        return std::nullopt;
    case LinkKind::File:
        break;
    }
    // A referenced file that is not there is an error, the default level of findFile.
    return context.findFile(link.name, shownFile, line, CheckTexts::WhatReference);
}

void checkCss(CheckContext &context, QStringView css, int firstLine, const QString &base, const QString &shownFile)
{
    for (const CssReference &reference : cssReferences(css, firstLine)) {
        if (const std::optional<QString> path
            = checkReference(context, reference.url, base, shownFile, reference.line)) {
            // Only a found file ending in ".css", such as the target of an @import, is checked as
            // a style sheet in its turn.
            if (path->endsWith(QLatin1String(".css"), Qt::CaseInsensitive))
                checkStyleSheet(context, *path);
        }
    }
}

// src and background count on any tag, href only on a, link and area, data only on object, and
// poster only on video.
bool isUrlAttribute(const QString &tag, const QString &attribute)
{
    if (attribute == u"src" || attribute == u"background")
        return true;
    if (attribute == u"href")
        return tag == u"a" || tag == u"link" || tag == u"area";
    return (attribute == u"data" && tag == u"object") || (attribute == u"poster" && tag == u"video");
}

bool isStyleSheetLink(const HtmlToken &tag)
{
    const HtmlAttribute *rel = tag.attribute(u"rel");
    // rel only has to contain "stylesheet" in any letter case, so "alternate stylesheet" also
    // counts.
    return tag.name == u"link" && rel && rel->value.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive);
}

QString folderOf(const QString &relativePath)
{
    const qsizetype slash = relativePath.lastIndexOf(QLatin1Char('/'));
    // Returns the folder part of a path: "css/main.css" gives "css", and "main.css" gives an empty
    // base.
    return slash < 0 ? QString() : relativePath.first(slash);
}

// A document whose bytes are not in the character set it declares: the viewer decodes it by the
// declaration, and the student sees mojibake. Without a declaration, the viewer takes UTF-8 for
// valid UTF-8 with non-ASCII bytes, so Windows-1251 over such bytes, or UTF-8 over bytes that
// are not UTF-8, can only be declared.
void checkCharset(CheckContext &context, const QByteArray &bytes, const QString &shown)
{
    // There are two mismatches: cp1251 declared over valid UTF-8 that has non-ASCII bytes, and
    // UTF-8 declared over bytes that are not valid UTF-8. Pure ASCII reads the same under either
    // charset, so it is never flagged.
    const QByteArray charset = htmlCharset(bytes);
    const bool utf8 = isValidUtf8(bytes);
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char b) { return quint8(b) < 0x80; });
    const bool cp1251 = charset == "windows-1251" || charset == "cp1251" || charset == "x-cp1251";
    if (cp1251 && utf8 && !ascii) {
        context.report().warning(shown, 0, QStringLiteral("charset-mismatch"),
            format(CheckTexts::CharsetMismatch, { QString::fromLatin1(charset), CheckTexts::InUtf8 }));
    } else if ((charset == "utf-8" || charset == "utf8") && !utf8) {
        context.report().warning(shown, 0, QStringLiteral("charset-mismatch"),
            format(CheckTexts::CharsetMismatch, { QString::fromLatin1(charset), CheckTexts::NotInUtf8 }));
    }
}

} // namespace

std::optional<QByteArray> readForCheck(
    CheckContext &context, const QString &path, const QString &referrer, int line, const QString &what)
{
    try {
        // Reading is limited to MaxDataFileBytes. A read that fails throws ERuntimeError, which
        // becomes an unreadable-file error at the referrer's place, and nullopt is returned.
        return readWholeFile(path, LabFolder::shownName(context.shownName(path)), MaxDataFileBytes);
    } catch (const ERuntimeError &error) {
        context.report().error(referrer, line, QStringLiteral("unreadable-file"),
            format(CheckTexts::UnreadableFile, { context.shownName(path), what, error.message() }));
        return std::nullopt;
    }
}

QString decodeHtml(const QByteArray &bytes)
{
    const QByteArray charset = htmlCharset(bytes);
    // The three cp1251 spellings go straight to decodeWindows1251, and so does any charset for
    // which Qt has no decoder.
    if (charset == "windows-1251" || charset == "cp1251" || charset == "x-cp1251")
        return decodeWindows1251(bytes);
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return decodeWindows1251(bytes);
    return decoder.decode(bytes);
}

void checkHtml(CheckContext &context, const QList<HtmlToken> &tokens, const QString &shownFile)
{
    CheckReport &report = context.report();
    for (const HtmlToken &token : tokens) {
        // A Text token named "style" is the content of a style element; it is checked as CSS from
        // the token's own line, with the lab folder itself as base.
        if (token.kind == HtmlToken::Kind::Text && token.name == u"style") {
            checkCss(context, token.text, token.line, {}, shownFile);
            continue;
        }
        if (token.kind != HtmlToken::Kind::StartTag)
            continue;
        // A script element draws one warning, and none of its attributes are followed.
        if (token.name == u"script") {
            // What it loads does not matter: it does not run.
            report.warning(shownFile, token.line, QStringLiteral("script"), CheckTexts::ScriptTag);
            continue;
        }
        for (const HtmlAttribute &attribute : token.attributes) {
            // Any attribute longer than "on" that starts with "on", such as onclick, is an event
            // handler.
            if (attribute.name.size() > 2 && attribute.name.startsWith(QLatin1String("on"))) {
                report.warning(shownFile, attribute.line, QStringLiteral("script"),
                    format(CheckTexts::ScriptAttribute, { attribute.name }));
            } else if (attribute.name == u"style") {
                // References in a document, like those in its style attributes, start from the lab
                // folder itself, which is the empty base.
                checkCss(context, attribute.value, attribute.line, {}, shownFile);
            } else if (isUrlAttribute(token.name, attribute.name)) {
                const std::optional<QString> path
                    = checkReference(context, attribute.value, {}, shownFile, attribute.line);
                // The href of a link with rel containing "stylesheet", once found, is checked as a
                // style sheet.
                if (path && attribute.name == u"href" && isStyleSheetLink(token))
                    checkStyleSheet(context, *path);
            }
        }
    }
}

void checkDocument(CheckContext &context, const QString &path)
{
    // The "document:" key keeps a document that several chapters or pages name from being checked
    // more than once.
    if (!context.firstVisit(QStringLiteral("document:") + path))
        return;
    const QString shown = context.shownName(path);
    const std::optional<QByteArray> bytes = readForCheck(context, path, shown, 0, CheckTexts::WhatDocument);
    if (!bytes)
        return;
    checkCharset(context, *bytes, shown);
    const QString html = decodeHtml(*bytes);
    bool cutShort = false;
    checkHtml(context, scanHtml(html, 1, &cutShort), shown);
    if (cutShort) {
        context.report().warning(
            shown, 0, QStringLiteral("check-limit"), format(CheckTexts::TooManyTags, { qint64(MaxHtmlTokens) }));
    }
    if (!html.contains(QLatin1String("</body>"))) {
        const qsizetype other = html.indexOf(QLatin1String("</body"), 0, Qt::CaseInsensitive);
        const int line = other < 0 ? 0 : LineIndex(html).lineAt(other);
        context.report().warning(shown, line, QStringLiteral("no-body-end"), CheckTexts::NoBodyEnd);
    }
}

void checkStyleSheet(CheckContext &context, const QString &path)
{
    // The "style:" key is separate from "document:", so the same path can be checked both as a
    // sheet and as a document.
    if (!context.firstVisit(QStringLiteral("style:") + path))
        return;
    const QString shown = context.shownName(path);
    const std::optional<QByteArray> bytes = readForCheck(context, path, shown, 0, CheckTexts::WhatReference);
    if (!bytes)
        return;
    // The sheet's own folder, relative to the lab folder, becomes the base for its references, so
    // "url(img/a.png)" in "css/main.css" looks for "css/img/a.png".
    const QString relative = QDir(context.setup().labFolder).relativeFilePath(path);
    checkCss(context, decodeDataText(*bytes), 1, folderOf(relative), shown);
}

// Scans CSS for url() arguments and @import strings, giving each with the line where it starts.
// Comments and quoted strings elsewhere are skipped, so "url(" inside them is not taken as a
// reference.
QList<CssReference> cssReferences(QStringView css, int firstLine)
{
    const LineIndex lines(css, firstLine);
    QList<CssReference> references;
    // Starts at a quote and reads up to the next matching quote, with no escapes; an unterminated
    // string runs to the end. i then moves past the closing quote.
    auto readString = [&](qsizetype &i) {
        const QChar quote = css[i];
        const qsizetype end = css.indexOf(quote, i + 1);
        const qsizetype stop = end < 0 ? css.size() : end;
        const QString text = css.sliced(i + 1, stop - i - 1).toString();
        i = std::min(css.size(), stop + 1);
        return text;
    };
    qsizetype i = 0;
    while (i < css.size()) {
        if (css.sliced(i).startsWith(u"/*")) {
            const qsizetype end = css.indexOf(u"*/", i + 2);
            // An unterminated comment ends the scan.
            i = end < 0 ? css.size() : end + 2;
        } else if (css[i] == u'"' || css[i] == u'\'') {
            readString(i);
        } else if (css.sliced(i).startsWith(u"url(", Qt::CaseInsensitive)) {
            const int line = lines.lineAt(i);
            i += 4;
            while (i < css.size() && css[i].isSpace())
                ++i;
            QString url;
            if (i < css.size() && (css[i] == u'"' || css[i] == u'\'')) {
                url = readString(i);
            } else {
                // An unquoted argument runs to the next ')' and is trimmed, so "url( a.png )"
                // gives "a.png". i stays on the ')', which the next pass steps over.
                const qsizetype end = css.indexOf(u')', i);
                const qsizetype stop = end < 0 ? css.size() : end;
                url = css.sliced(i, stop - i).trimmed().toString();
                i = stop;
            }
            references.append({ url, line });
        } else if (css.sliced(i).startsWith(u"@import", Qt::CaseInsensitive)) {
            const int line = lines.lineAt(i);
            i += 7;
            while (i < css.size() && css[i].isSpace())
                ++i;
            // Only a quoted @import target is taken here. For "@import url(x.css)", i is left on
            // "url(", and the next pass records that reference instead.
            if (i < css.size() && (css[i] == u'"' || css[i] == u'\''))
                references.append({ readString(i), line });
        } else {
            // Any other character is passed over one at a time.
            ++i;
        }
    }
    return references;
}

} // namespace kelvo::check
