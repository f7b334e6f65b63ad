/*
 * Each awake overwrites the static myScript, replacing the previous instance's reference.
 */
#include "ui_motion/test.hpp"

tf::Ref<Test> Test::myScript;

void Test::awake() {
    myScript = this;
}

TF_REGISTER(Test) {
    r.field("myScript", &Test::myScript);
}
