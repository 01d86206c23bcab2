/*
 * Keeps the chapters as owned pointers in a vector. Items hands out borrowed pointers, which stay
 * valid when the vector grows, until Clear or the list's end.
 */
#include "labwork/ChapterList.h"

#include "platform/RuntimeErrors.h"

namespace kelvo {

TChapter *TChapterList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return m_items[size_t(index)].get();
}

void TChapterList::Add(std::unique_ptr<TChapter> chapter)
{
    m_items.push_back(std::move(chapter));
}

void TChapterList::Clear()
{
    m_items.clear();
}

} // namespace kelvo
