/*
 * Fills the card's texts and centres its picture, at x = (285 - 208) / 2 = 38.5 for scale 1.
 */
#include "app/account/ZRUpgradeContentView1.h"

ZRUpgradeContentView1::ZRUpgradeContentView1() {
    titleLabel()->setText("在家也来跑个步!");
    desLabel()->setText("室内跑步上线");
    picture_ = addPicture("upgrade_img_01", (frame().width() - 208 * scale()) * 0.5);
}
