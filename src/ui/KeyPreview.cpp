/*
 * Installs one filter on the window and each current descendant widget; later children get none.
 */
#include "ui/KeyPreview.h"

#include <QWidget>

namespace kelvo {

void installKeyPreview(QWidget *window, QObject *filter)
{
    window->installEventFilter(filter);
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(filter);
}

} // namespace kelvo
