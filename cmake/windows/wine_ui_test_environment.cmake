# What the widget tests need to run under Wine, which maps the Linux root to
# drive Z:, as `wine_ui_test_environment` (ENVIRONMENT entries):
# - the MinGW runtime DLLs the Qt DLLs and the tests use, linked beside the
#   test program (the first folder Windows looks in);
# - WINEPATH: the Qt DLLs' folder, which is also where Qt finds its plugins.
#   One folder only: a ";" between two would split the CTest entry;
# - QT_QPA_FONTDIR: Qt's offscreen platform on Windows reads fonts from this
#   one folder only, so it gets a folder of links to the fonts that draw the
#   Chinese texts, the symbols and the pictographs. Inter is built into the
#   program and left out, so the tests see it as a Windows machine would.

foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}")
    message(FATAL_ERROR "The MinGW runtime's ${dll} was not found")
  endif()
  file(REAL_PATH "${dll_path}" dll_path)
  file(CREATE_LINK ${dll_path} ${CMAKE_CURRENT_BINARY_DIR}/${dll} SYMBOLIC)
endforeach()

set(wine_font_folder ${CMAKE_CURRENT_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${wine_font_folder})
foreach(font NotoSansCJK-Regular.ttc NotoSansCJK-Bold.ttc Symbola_hint.ttf NotoColorEmoji.ttf)
  unset(font_path)
  find_file(font_path ${font} PATHS /usr/share/fonts
            PATH_SUFFIXES opentype/noto truetype/noto truetype/ancient-scripts
            REQUIRED NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
  file(CREATE_LINK ${font_path} ${wine_font_folder}/${font} SYMBOLIC)
endforeach()

set(wine_ui_test_environment "WINEPATH=Z:$<TARGET_FILE_DIR:Qt6::Core>"
    "QT_QPA_FONTDIR=Z:${wine_font_folder}")
