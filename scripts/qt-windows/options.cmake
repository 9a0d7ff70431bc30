# Qt for Windows as the app needs it, read by `cmake -C` when Qt is built:
# shared release libraries of Core, Gui, Widgets and Test with the windows,
# offscreen and Vista-style plugins, nothing else. The third-party libraries
# Qt needs are built in, so the DLLs import only Windows and the MinGW
# runtime. Changing this file makes the build script build Qt again.
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(BUILD_SHARED_LIBS ON CACHE BOOL "")
set(QT_BUILD_EXAMPLES OFF CACHE BOOL "")
set(QT_BUILD_TESTS OFF CACHE BOOL "")
set(QT_BUILD_BENCHMARKS OFF CACHE BOOL "")

# Modules the app does not use.
foreach(feature concurrent dbus network printsupport sql xml opengl vulkan)
  set(FEATURE_${feature} OFF CACHE BOOL "")
endforeach()

# No ICU (Qt's own text code suffices), no image formats beyond PNG, no
# compressed resources through zstd. Debian's +dfsg sources lack
# src/3rdparty/wintab, which tablet events need; the Direct2D paint engine
# is not needed either.
foreach(feature icu jpeg gif ico zstd openssl tabletevent direct2d)
  set(FEATURE_${feature} OFF CACHE BOOL "")
endforeach()

# Qt's bundled copies, never a stray library from the MinGW root.
foreach(library zlib pcre2 freetype harfbuzz png doubleconversion textmarkdownreader libb2)
  set(FEATURE_system_${library} OFF CACHE BOOL "")
endforeach()
