/*
 * Keeps the handle table of drawing objects. Add reuses the lowest freed slot before handing out
 * fresh ones up to the capacity, set writes any slot inside the capacity, and remove puts a slot
 * back into the free set.
 */
#include "pictures/GdiObjects.h"

namespace kelvo::pictures::gdi {

bool ObjectTable::add(const Object &object)
{
    int slot;
    if (!m_freed.empty()) {
        // std::set keeps its keys ordered, so begin() is always the lowest freed slot.
        slot = *m_freed.begin();
        m_freed.erase(m_freed.begin());
    } else if (m_nextFresh < m_capacity) {
        slot = m_nextFresh++;
    } else {
        return false;
    }
    m_objects.insert(quint32(slot), object);
    return true;
}

bool ObjectTable::set(quint32 index, const Object &object)
{
    if (index >= quint32(m_capacity))
        return false;
    m_objects.insert(index, object);
    return true;
}

const Object *ObjectTable::find(quint32 index) const
{
    const auto it = m_objects.constFind(index);
    return it == m_objects.cend() ? nullptr : &*it;
}

void ObjectTable::remove(quint32 index)
{
    if (m_objects.remove(index) && int(index) < m_nextFresh)
        m_freed.insert(int(index));
}

} // namespace kelvo::pictures::gdi
