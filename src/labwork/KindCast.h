#pragma once

#include <type_traits>

namespace kelvo {

// The object as the class of its kind (`Derived::Kind`), or null when it is null or of another
// kind. Chapters and devices name their kind themselves; this asks it instead of the run-time
// type information.
template <class Derived, class Base> Derived *kindCast(Base *object)
{
    static_assert(std::is_base_of_v<std::remove_cv_t<Base>, std::remove_cv_t<Derived>>);
    return object && object->kind() == Derived::Kind ? static_cast<Derived *>(object) : nullptr;
}

} // namespace kelvo
