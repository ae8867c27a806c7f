#ifndef ZENDRIK_GAMESTATE_H
#define ZENDRIK_GAMESTATE_H

namespace ZendrikTest {

// The game tests of one program share its one Game, so each starts by putting
// back what an earlier test may have left: the speech box run out, with its
// default display time; an empty map of the given size, which also empties the
// registry, the fighter list, the main player and the event queue; the camera
// an 800x600 view at the map's corner; the crosshair in the middle of that view;
// control given to the player.
void resetGameState(int mapWidth, int mapHeight);

// Loads a map of the given size without pieces.
void loadEmptyMap(int width, int height);

}  // namespace ZendrikTest

#endif
