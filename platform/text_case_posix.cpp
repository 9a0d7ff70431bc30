#include <locale.h>
#include <wctype.h>

#include "platform/text_case.h"

namespace vantorel {
namespace {

// The C.UTF-8 case tables, independent of the process locale. Opened once and
// never changed, so sharing the handle between threads is safe.
locale_t utf8_ctype() {
    static const locale_t handle = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return handle;
}

}  // namespace

char32_t lower_code_point(char32_t c) {
    const locale_t locale = utf8_ctype();
    if (locale == locale_t{}) {
        return c;
    }
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
}

NativeString folded_file_name(NativeView name) {
    return NativeString(name);
}

}  // namespace vantorel
