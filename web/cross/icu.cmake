# SPDX-FileCopyrightText: 2026 The Marvolan developers
# SPDX-License-Identifier: MIT
# ICU's common and i18n libraries as static libraries for emscripten, from the
# source tree of Debian's package, whose own build (autoconf) cannot cross-build
# without a native build beside it. Used by scripts/web-libs:
#   cmake -S web/cross -B BUILD -DLIB=icu -DSOURCE=icu-VERSION/source ...
# The data is not built here: the pack module links a filtered copy of the
# source's own icudtNNl.dat.
set(ICU_SOURCE ${SOURCE})
foreach(part common i18n)
  file(STRINGS ${ICU_SOURCE}/${part}/sources.txt files)
  list(TRANSFORM files PREPEND ${ICU_SOURCE}/${part}/)
  set(${part}_files ${files})
endforeach()
# Only what the pack tool's text handling needs: no services, no converters
# beyond UTF-8, no collation, formatting, regular expressions or IDNA.
set(icu_options
  U_STATIC_IMPLEMENTATION U_CHARSET_IS_UTF8=1 U_ENABLE_DYLOAD=0 U_HAVE_MMAP=0 U_USING_ICU_NAMESPACE=0
  UCONFIG_NO_LEGACY_CONVERSION=1 UCONFIG_NO_SERVICE=1 UCONFIG_NO_COLLATION=1 UCONFIG_NO_FORMATTING=1
  UCONFIG_NO_REGULAR_EXPRESSIONS=1 UCONFIG_NO_IDNA=1 UCONFIG_NO_BREAK_ITERATION=1)
add_library(icuuc STATIC ${common_files})
target_compile_definitions(icuuc PRIVATE U_COMMON_IMPLEMENTATION PUBLIC ${icu_options})
target_include_directories(icuuc PUBLIC $<BUILD_INTERFACE:${ICU_SOURCE}/common> $<INSTALL_INTERFACE:include>)
add_library(icui18n STATIC ${i18n_files})
target_compile_definitions(icui18n PRIVATE U_I18N_IMPLEMENTATION)
target_include_directories(icui18n PRIVATE ${ICU_SOURCE}/i18n)
target_link_libraries(icui18n PUBLIC icuuc)
set_target_properties(icuuc icui18n PROPERTIES CXX_STANDARD 17)
install(TARGETS icuuc icui18n EXPORT icu ARCHIVE DESTINATION lib)
install(EXPORT icu NAMESPACE ICU:: DESTINATION lib/cmake FILE icu.cmake)
install(DIRECTORY ${ICU_SOURCE}/common/unicode ${ICU_SOURCE}/i18n/unicode DESTINATION include)
install(FILES ${ICU_SOURCE}/data/in/icudt72l.dat DESTINATION share/icu)
