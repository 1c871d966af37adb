/* For the browser build: the code of the stb libraries, which the desktop takes from Debian's
   libstb (here compiled from the same package's headers), and process spawning, which a page
   cannot do (opening an address goes through the page instead, see src/app/web). */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <errno.h>
#include <spawn.h>

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attrs, char* const argv[], char* const envp[]) {
    (void)pid, (void)file, (void)actions, (void)attrs, (void)argv, (void)envp;
    return ENOSYS;
}
