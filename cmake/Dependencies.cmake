# Every outside library, found once; the core and the stand-ins link to farsail_thirdparty.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(pugixml REQUIRED)

find_package(Boost REQUIRED COMPONENTS system)
find_package(msgpack REQUIRED CONFIG)
find_package(simdjson REQUIRED CONFIG)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
find_path(TSL_INCLUDE_DIR tsl/ordered_map.h REQUIRED)
find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(MONO REQUIRED IMPORTED_TARGET mono-2)
# Only the core's text helpers use ICU (the traditional-Chinese transform); it links there alone.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
# Only the credential store's Secret Service backend uses libsecret (and GLib's D-Bus under it).
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)

if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  target_include_directories(CLI11::CLI11 INTERFACE ${CLI11_INCLUDE_DIR})
endif()

add_library(farsail_thirdparty INTERFACE)
target_include_directories(farsail_thirdparty SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR} ${TSL_INCLUDE_DIR})
# _REENTRANT comes with the script runtime's flags and -pthread with libsecret's; every
# library takes both, so that they all compile with one set of macros and options and share
# one precompiled header (glibc reads nothing from either; clang refuses a precompiled header
# built without -pthread in a compilation with it). The base layer runs threads anyway.
target_compile_definitions(farsail_thirdparty INTERFACE RAPIDJSON_HAS_STDSTRING=1 MSGPACK_NO_BOOST=1 _REENTRANT)
target_compile_options(farsail_thirdparty INTERFACE -pthread)
target_link_options(farsail_thirdparty INTERFACE -pthread)
target_link_libraries(farsail_thirdparty INTERFACE
  Threads::Threads ZLIB::ZLIB OpenSSL::Crypto CURL::libcurl fmt::fmt pugixml::pugixml PkgConfig::LIBZIP
  Boost::system PkgConfig::PCRE2 simdjson::simdjson)
if(TARGET msgpack-cxx)
  target_link_libraries(farsail_thirdparty INTERFACE msgpack-cxx)
elseif(TARGET msgpackc-cxx)
  target_link_libraries(farsail_thirdparty INTERFACE msgpackc-cxx)
endif()
