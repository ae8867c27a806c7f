// The start-up floor: all a program of this library must do before its first
// frame reaches the screen. It opens the game's 800x600 window the way the
// game's screen does (desktop depth, one video page shown, a memory page
// copied onto it), shows one black frame and waits to be ended.
// With --devices it first installs what the game installs before its window:
// keyboard, mouse and sound, which is the floor of any program that plays.
#include <allegro.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (allegro_init() != 0) {
    std::printf("%s\n", allegro_error);
    return 1;
  }
  install_timer();
  if (argc > 1 && std::strcmp(argv[1], "--devices") == 0) {
    install_keyboard();
    install_mouse();
    install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, "");
  }
  int depth = desktop_color_depth();
  set_color_depth(depth > 0 ? depth : 32);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 800, 600, 0, 0) != 0) {
    std::printf("%s\n", allegro_error);
    return 1;
  }
  BITMAP* page = create_video_bitmap(800, 600);
  BITMAP* buffer = create_bitmap(800, 600);
  if (page == nullptr || buffer == nullptr) return 1;
  show_video_bitmap(page);
  clear_to_color(buffer, makecol(0, 0, 0));
  blit(buffer, page, 0, 0, 0, 0, buffer->w, buffer->h);
  for (;;) rest(10);
  return 0;
}
END_OF_MAIN()
