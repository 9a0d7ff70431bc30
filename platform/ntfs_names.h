#pragma once
// The names an NTFS volume stores (UTF-16, as the system wrote them) made
// into names a listing gives: which ones a listing could give at all, and
// their native form. Pure: no OS calls.

#include <string_view>

#include "platform/native_path.h"

namespace vantorel::ntfs {

// A name a listing could give and a path could hold: not empty, not "." or
// "..", without separators or NUL. Off Windows it must also be valid
// UTF-16, which the system's names are made from.
bool listable(std::u16string_view name);

// The native form of a listable name.
void to_native(std::u16string_view name, NativeString& out);

// Both at once: whether `name` is listable and, when it is, its native
// form in `out`.
bool to_native_if_listable(std::u16string_view name, NativeString& out);

}  // namespace vantorel::ntfs
