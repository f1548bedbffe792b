// fenrik_core gathers the core modules into the one library that the program and the tools
// link; the modules themselves live in their own directories.
namespace fenrik {
extern const char kCoreName[] = "fenrik_core";
}  // namespace fenrik
