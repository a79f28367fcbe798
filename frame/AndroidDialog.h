// The exit dialog: asks whether to leave the app, in the language of the moment the
// component started. Yes quits; no, or the back key, only dismisses it. It asks with the
// native box; when that cannot be shown, with the game's own "Message" window.
#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace MeboCore {

class AndroidDialog : public engine::Component {
    ENGINE_COMPONENT(AndroidDialog)
public:
    std::string mTitle, mMessage, mYes, mNo;
    void ShowDialog();

private:
    void AskInTheGame();

protected:
    void Start() override;
};

}  // namespace MeboCore
