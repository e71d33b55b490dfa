#include "Main.h"

#include "Locale/localization.h"
#include "Media/Img_Man.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/LightBox.h"
#include "Platform/Application.h"
#include "Platform/Display/Stage.h"

namespace briscola {

Main::Main() {
    mobSettings().stageW = stage().fullScreenWidth();
    mobSettings().stageH = stage().fullScreenHeight();

    stage().addChild(Img_Man::get_table_bg(true));
    const auto question = stage().add<LightBox>(true, true, nullptr, "", localization::L_DesideriAbb);
    question->confirmed.connect(*this, [] { application().exit(); });
    question->show();
    stage().resized.connect(*this, [question = question.get()] {
        mobSettings().stageW = stage().fullScreenWidth();
        mobSettings().stageH = stage().fullScreenHeight();
        stage().addChildAt(Img_Man::get_table_bg(true), 0);
        question->riposiziona();
    });
}

} // namespace briscola
