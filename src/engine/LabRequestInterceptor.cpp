/*
 * Blocks every request whose URL is not of the lab scheme and logs it at debug level. Lab URLs are
 * left untouched.
 */
#include "engine/LabRequestInterceptor.h"

#include "viewer/LabScheme.h"
#include "viewer/ViewerLog.h"

namespace kelvo {

TLabRequestInterceptor::TLabRequestInterceptor(QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
{
}

void TLabRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (kelvo::labscheme::isLabUrl(info.requestUrl()))
        return;
    qCDebug(lcViewer) << "blocked" << info.requestUrl();
    info.block(true);
}

} // namespace kelvo
