/*
 * Supplies the table of libzip functions: the browser build takes the addresses of the linked
 * functions, other builds look them up at run time, and LoadOnce keeps whichever answer Load gave.
 */
#include "ZipLibrary.h"

#include "SharedLibrary.h"

namespace engine::detail {
namespace {

using Loaded = LoadedLibrary<ZipLibrary>;

#ifdef __EMSCRIPTEN__
Loaded Load() {
  // Filled by position, so the order must match ZipLibrary's fields; zip_error_init and
  // zip_error_fini share a type, and swapping them would still compile.
  return {{&zip_error_init, &zip_error_fini, &zip_error_strerror, &zip_source_buffer_create, &zip_source_free,
           &zip_open_from_source, &zip_discard, &zip_strerror, &zip_get_num_entries, &zip_stat_init, &zip_stat_index,
           &zip_fopen_index, &zip_fread, &zip_fclose, &zip_file_strerror},
          true,
          {}};
}
#else
Loaded Load() {
  Loaded loaded;
  void* handle = OpenSharedLibrary(kZipLibraryFile, loaded.error);
  if (!handle) return loaded;
  auto resolve = [&](const char* name, auto& slot) {
    return Resolve(handle, kZipLibraryFile, name, slot, loaded.error);
  };
  ZipLibrary& z = loaded.library;
  // Resolve casts each symbol to its slot's type, so the compiler cannot catch a name paired with
  // the wrong slot. The first missing name ends the chain and leaves `ok` false.
  loaded.ok = resolve("zip_error_init", z.errorInit) && resolve("zip_error_fini", z.errorFini) &&
              resolve("zip_error_strerror", z.errorStrerror) &&
              resolve("zip_source_buffer_create", z.sourceBufferCreate) &&
              resolve("zip_source_free", z.sourceFree) && resolve("zip_open_from_source", z.openFromSource) &&
              resolve("zip_discard", z.discard) && resolve("zip_strerror", z.strerror) &&
              resolve("zip_get_num_entries", z.getNumEntries) && resolve("zip_stat_init", z.statInit) &&
              resolve("zip_stat_index", z.statIndex) && resolve("zip_fopen_index", z.fopenIndex) &&
              resolve("zip_fread", z.fread) && resolve("zip_fclose", z.fclose) &&
              resolve("zip_file_strerror", z.fileStrerror);
  return loaded;
}
#endif

}  // namespace

const ZipLibrary* LoadZipLibrary(std::string& error) { return LoadOnce<ZipLibrary>(Load, error); }

}  // namespace engine::detail
