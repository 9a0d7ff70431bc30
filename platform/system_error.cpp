/*
 * Turns an errno value into the text the program shows. common_errno picks one of the common
 * kinds, chinese gives that kind's wording, and error_with_reason puts the system's strerror text
 * after it in full-width brackets. Any other error gets the system's text alone.
 */
#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace vantorel {
namespace {

const char* chinese(CommonError kind) {
    switch (kind) {
        case CommonError::missing:
            return "文件或文件夹不存在";
        case CommonError::no_rights:
            return "没有权限";
        case CommonError::in_use:
            return "正被其他程序使用";
        case CommonError::read_only:
            return "只读，无法更改";
        case CommonError::disk_full:
            return "磁盘空间不足";
        case CommonError::name_too_long:
            return "名称或路径过长";
        case CommonError::not_empty:
            return "文件夹不是空的";
    }
    return "";
}

// EACCES and EPERM both count as no rights. ETXTBSY and EDQUOT are matched only where the system
// defines them, and any other code gives nothing.
std::optional<CommonError> common_errno(int error) {
    switch (error) {
        case ENOENT:
            return CommonError::missing;
        case EACCES:
        case EPERM:
            return CommonError::no_rights;
        case EBUSY:
#ifdef ETXTBSY
        case ETXTBSY:
#endif
            return CommonError::in_use;
        case EROFS:
            return CommonError::read_only;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return CommonError::disk_full;
        case ENAMETOOLONG:
            return CommonError::name_too_long;
        case ENOTEMPTY:
            return CommonError::not_empty;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string error_with_reason(std::optional<CommonError> kind, const std::string& system_text) {
    if (!kind) {
        return system_text;
    }
    return std::string(chinese(*kind)) + "（" + system_text + "）";
}

std::string system_error_text(int error) {
    // The strerror text follows the C library's current locale.
    return error_with_reason(common_errno(error), std::strerror(error));
}

}  // namespace vantorel
