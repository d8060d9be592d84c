/*
 * Builds a board scene and checks that TitlePic starts out hidden.
 */
#include "board/board_scene.h"

#include <gtest/gtest.h>

namespace zoruka {
namespace {

TEST(BoardScene, PlaceholderBuilds) {
    BoardScene scene;
    EXPECT_FALSE(scene.IsShown(TitlePic));
}

}  // namespace
}  // namespace zoruka
