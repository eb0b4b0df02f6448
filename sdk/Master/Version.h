// The SDK's version as preprocessor macros, for code that must decide before compiling (a
// feature's first version in `#if`); TarsaSDK::Version is the same number as text. The
// installed package's version (find_package, pkg-config) is read from here.
#pragma once

// The major number: find_package(TarsaSDK N) accepts only this one.
#define TARSA_SDK_VERSION_MAJOR 3
// The minor number.
#define TARSA_SDK_VERSION_MINOR 17
// The patch number.
#define TARSA_SDK_VERSION_PATCH 14
// The three as one text, "3.17.14".
#define TARSA_SDK_VERSION "3.17.14"
