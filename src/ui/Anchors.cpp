/*
 * Keeps a widget at its original distance from its parent's right and bottom edges by watching the
 * parent's resize events. The distances are measured once, when anchor() is called. A resize then
 * moves or stretches the control along each axis, depending on which of its edges are anchored.
 * The watcher is a child of the control, so it is deleted with the control.
 */
#include "ui/Anchors.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace kelvo {

namespace {

class Anchoring final : public QObject
{
public:
    Anchoring(QWidget *control, Qt::Edges edges)
        : QObject(control)
        , m_control(control)
        , m_edges(edges)
    {
        QWidget *parent = control->parentWidget();
        const QRect geometry = control->geometry();
        // E.g. parent width 800, control x 536 and width 230 give a right distance of 34.
        m_right = parent->width() - (geometry.x() + geometry.width());
        m_bottom = parent->height() - (geometry.y() + geometry.height());
        parent->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_control->parentWidget())
            follow();
        // Returns false so the parent still handles its own resize.
        return false;
    }

private:
    // One axis: the new place and length from the parent's length.
    static void place(bool nearAnchored, bool farAnchored, int parentLength, int far, int &position, int &length)
    {
        // With both edges anchored the control stretches, never below zero length; with only the
        // far edge anchored it moves. E.g. a parent of 900 with a far distance of 34 and a length
        // of 230 places it at 636; with only the near edge or neither, nothing changes.
        if (nearAnchored && farAnchored)
            length = qMax(0, parentLength - position - far);
        else if (farAnchored)
            position = parentLength - far - length;
    }

    void follow()
    {
        const QWidget *parent = m_control->parentWidget();
        QRect geometry = m_control->geometry();
        int x = geometry.x();
        int y = geometry.y();
        int width = geometry.width();
        int height = geometry.height();
        place(m_edges.testFlag(Qt::LeftEdge), m_edges.testFlag(Qt::RightEdge), parent->width(), m_right, x, width);
        place(m_edges.testFlag(Qt::TopEdge), m_edges.testFlag(Qt::BottomEdge), parent->height(), m_bottom, y, height);
        m_control->setGeometry(x, y, width, height);
    }

    QWidget *m_control;
    Qt::Edges m_edges;
    int m_right = 0;
    int m_bottom = 0;
};

} // namespace

void anchor(QWidget *control, Qt::Edges edges)
{
    // A null control or one without a parent is left unanchored.
    if (control && control->parentWidget())
        new Anchoring(control, edges);
}

} // namespace kelvo
