// System errors as the message boxes and the command line show them: the
// common ones in Chinese, with the system's own text kept after it.

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/system_error.h"
#ifdef _WIN32
#include "platform/win_handle.h"
#endif

namespace vantorel {
namespace {

#ifdef _WIN32
TEST(SystemError, SaysTheCommonOnesInChineseFirst) {
    const struct {
        DWORD code;
        const char* chinese;
    } cases[] = {{ERROR_FILE_NOT_FOUND, "文件或文件夹不存在（"},
                 {ERROR_ACCESS_DENIED, "没有权限（"},
                 {ERROR_SHARING_VIOLATION, "正被其他程序使用（"},
                 {ERROR_WRITE_PROTECT, "只读，无法更改（"},
                 {ERROR_DISK_FULL, "磁盘空间不足（"},
                 {ERROR_FILENAME_EXCED_RANGE, "名称或路径过长（"},
                 {ERROR_DIR_NOT_EMPTY, "文件夹不是空的（"}};
    for (const auto& c : cases) {
        const std::string text = win::error_text(c.code);
        EXPECT_TRUE(text.starts_with(c.chinese)) << text;
        EXPECT_TRUE(text.ends_with(" (" + std::to_string(c.code) + ")）")) << text;
    }
    EXPECT_FALSE(win::error_text(ERROR_INVALID_FUNCTION).ends_with("）"));
}
#else
TEST(SystemError, SaysTheCommonOnesInChineseFirst) {
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOENT, "文件或文件夹不存在（No such file or directory）"},
        {EACCES, "没有权限（Permission denied）"},
        {EPERM, "没有权限（Operation not permitted）"},
        {ETXTBSY, "正被其他程序使用（Text file busy）"},
        {EROFS, "只读，无法更改（Read-only file system）"},
        {ENOSPC, "磁盘空间不足（No space left on device）"},
        {ENAMETOOLONG, "名称或路径过长（File name too long）"},
        {ENOTEMPTY, "文件夹不是空的（Directory not empty）"},
        {EIO, "Input/output error"},  // the rest as the system says it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system_error_text(c.error), c.text) << c.error;
    }
}
#endif

}  // namespace
}  // namespace vantorel
