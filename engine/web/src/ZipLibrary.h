// libzip, loaded on the first asset bundle rather than at start-up: it brings its compression and
// encryption libraries (libcrypto the largest of them), a third of the symbol lookups the loader
// would otherwise do before main, for runs that never open a bundle. In the browser it is
// linked in, and the same entry points point at it.
#pragma once

#include <zip.h>

#include <string>

namespace engine::detail {

// The libzip entry points asset bundles use.
struct ZipLibrary {
  decltype(&zip_error_init) errorInit;
  decltype(&zip_error_fini) errorFini;
  decltype(&zip_error_strerror) errorStrerror;
  decltype(&zip_source_buffer_create) sourceBufferCreate;
  decltype(&zip_source_free) sourceFree;
  decltype(&zip_open_from_source) openFromSource;
  decltype(&zip_discard) discard;
  decltype(&zip_strerror) strerror;
  decltype(&zip_get_num_entries) getNumEntries;
  decltype(&zip_stat_init) statInit;
  decltype(&zip_stat_index) statIndex;
  decltype(&zip_fopen_index) fopenIndex;
  decltype(&zip_fread) fread;
  decltype(&zip_fclose) fclose;
  decltype(&zip_file_strerror) fileStrerror;
};

// The file dlopen is given: the soname of libzip's ABI since 1.0.
inline constexpr const char* kZipLibraryFile = "libzip.so.4";

// Loads libzip once per process (later calls return the same answer). Nothing when it cannot be
// loaded; `error` then names the file and says why.
const ZipLibrary* LoadZipLibrary(std::string& error);

}  // namespace engine::detail
