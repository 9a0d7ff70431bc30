# What the widget tests need to run under Wine, which maps the Linux root to
# drive Z:, as `wine_ui_test_environment` (ENVIRONMENT entries):
# - WINEPATH: the Qt DLLs (whose folder is also where Qt finds its plugins)
#   and the MinGW runtime DLLs they and the tests use;
# - QT_QPA_FONTDIR: Qt's offscreen platform on Windows reads fonts from this
#   one folder only, so it gets a folder of links to the fonts that draw the
#   Chinese texts, the symbols and the pictographs. Inter is built into the
#   program and left out, so the tests see it as a Windows machine would.

set(wine_runtime_folders "Z:$<TARGET_FILE_DIR:Qt6::Core>")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}")
    message(FATAL_ERROR "The MinGW runtime's ${dll} was not found")
  endif()
  get_filename_component(dll_folder "${dll_path}" DIRECTORY)
  get_filename_component(dll_folder "${dll_folder}" REALPATH)
  list(APPEND wine_runtime_folders "Z:${dll_folder}")
endforeach()
list(REMOVE_DUPLICATES wine_runtime_folders)
list(JOIN wine_runtime_folders "\\;" wine_path)

set(wine_font_folder ${CMAKE_CURRENT_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${wine_font_folder})
foreach(font NotoSansCJK-Regular.ttc NotoSansCJK-Bold.ttc Symbola_hint.ttf NotoColorEmoji.ttf)
  unset(font_path)
  find_file(font_path ${font} PATHS /usr/share/fonts
            PATH_SUFFIXES opentype/noto truetype/noto truetype/ancient-scripts
            REQUIRED NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
  file(CREATE_LINK ${font_path} ${wine_font_folder}/${font} SYMBOLIC)
endforeach()

set(wine_ui_test_environment "WINEPATH=${wine_path}" "QT_QPA_FONTDIR=Z:${wine_font_folder}")
