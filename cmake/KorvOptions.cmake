# One place for the warnings and Qt string rules every target of the suite builds with.
add_library(korv_options INTERFACE)
if(MSVC)
  # The sources are UTF-8 with Chinese literals; without /utf-8 MSVC reads them in
  # the system code page.
  target_compile_options(korv_options INTERFACE /utf-8 /permissive- /W4)
  if(KORV_WERROR)
    target_compile_options(korv_options INTERFACE /WX)
  endif()
else()
  target_compile_options(korv_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                         -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual)
  if(KORV_WERROR)
    target_compile_options(korv_options INTERFACE -Werror)
  endif()
endif()
target_compile_definitions(korv_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_NO_FOREACH
  QT_NO_KEYWORDS)
if(KORV_SANITIZE)
  if(MSVC)
    message(FATAL_ERROR "KORV_SANITIZE needs GCC or Clang")
  endif()
  target_compile_options(korv_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(korv_options INTERFACE -fsanitize=address,undefined)
endif()
