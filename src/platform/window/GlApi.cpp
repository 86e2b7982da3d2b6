// Loads the GL function table from the current context through SDL.
#include "platform/window/GlApi.h"

#include <SDL2/SDL_video.h>

namespace engine::gl {

#define HV_GL_DEFINE(type, name) type name = nullptr;
HV_GL_FUNCTIONS(HV_GL_DEFINE)
#undef HV_GL_DEFINE

namespace {
struct Entry {
  const char* name;
  void** slot;  // the function pointer, written as the object it is (the dlsym idiom)
};
#define HV_GL_ENTRY(type, name) Entry{#name, reinterpret_cast<void**>(&name)},
const Entry kEntries[] = {HV_GL_FUNCTIONS(HV_GL_ENTRY)};
#undef HV_GL_ENTRY
}  // namespace

bool LoadFunctions(std::string& missing) {
  for (const Entry& e : kEntries) {
    *e.slot = SDL_GL_GetProcAddress(e.name);
    if (!*e.slot) {
      missing = e.name;
      return false;
    }
  }
  return true;
}

}  // namespace engine::gl
