#ifndef ZENDRIK_ASSETS_H
#define ZENDRIK_ASSETS_H

#include <string>

// Each writer puts its share of the demo's content under `root`, creating the
// folders it needs, and returns false if a file could not be written.
bool writeGuiImages(const std::string& root);
// The fighter roles: sprite sheets, animation descriptions and weapon pictures.
bool writeRoles(const std::string& root);
// The map pieces under image/object/.
bool writePieces(const std::string& root);
// The pick-up boxes' pictures under image/object/.
bool writePresents(const std::string& root);
// The weapons' sounds.
bool writeSounds(const std::string& root);

#endif
