/*
 * Builds and reads the lab scheme's page addresses: scheme Name, host Host, path "/" and one query
 * item page=<generation>. pageGeneration accepts only that exact shape and gives nothing for any
 * other address.
 */
#include "viewer/LabScheme.h"

#include <QUrlQuery>

namespace kelvo::labscheme {

namespace {

constexpr QStringView PageKey = u"page";

} // namespace

bool isLabUrl(const QUrl &url)
{
    return url.scheme() == Name && url.host() == Host;
}

QUrl pageUrl(quint64 generation)
{
    QUrl url;
    url.setScheme(Name);
    url.setHost(Host);
    url.setPath(QStringLiteral("/"));
    url.setQuery(PageKey.toString() + QLatin1Char('=') + QString::number(generation));
    return url;
}

std::optional<quint64> pageGeneration(const QUrl &url)
{
    if (!isLabUrl(url) || url.path() != u"/" || !url.hasQuery())
        return std::nullopt;
    const QUrlQuery query(url);
    const QList<std::pair<QString, QString>> items = query.queryItems();
    // Any other query gives nothing: page=7&x=1 has two items, x=7 has the wrong key, and page=abc
    // fails at the number conversion below.
    if (items.size() != 1 || items.first().first != PageKey)
        return std::nullopt;
    bool ok = false;
    const quint64 generation = items.first().second.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return generation;
}

} // namespace kelvo::labscheme
