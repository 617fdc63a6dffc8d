#pragma once
// TambahSoalController: the question form's player name, its send and close buttons,
// the check of both texts (6 characters at least), the request to the maker's server,
// the loading screen while it runs, the result popup, the submission counter and the
// reward that the send bringing it to zero earns.
#include <memory>
#include <string>
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace kiru {
class Animator;
class AudioSource;
class HttpRequest;
class Text;
}
class KeyboardTambahSoal;

class TambahSoalController : public kiru::Component {
public:
    static inline TambahSoalController* instance = nullptr;
    static constexpr int kMinChars = 6;  // the shortest question or answer sent
    static constexpr const char* kPath = "/apikiru/submitsoal.php?idgame=KIRU";

    // ---- set in the scene
    KeyboardTambahSoal* keyboardTambahSoal = nullptr;
    kiru::GameObject* transition = nullptr;     // the scene-change transition
    kiru::GameObject* popupResult = nullptr;    // the result popup
    kiru::GameObject* loadingScreen = nullptr;  // covers the form while a send runs
    kiru::GameObject* sendButton = nullptr;     // hidden when no server address is set
    kiru::Text* fbNameText = nullptr;           // the player's name
    kiru::Text* sendText = nullptr;             // the popup's message
    kiru::Text* sendsLeftText = nullptr;        // how many sends are left before the reward
    kiru::Animator* Anim_popupResult = nullptr;
    kiru::AudioSource *sfxMenu = nullptr, *sfxMenu2 = nullptr, *sfxMenu3 = nullptr;
    kiru::AudioClip sfxButton;

    // The question and the answer as last checked.
    std::string soalText, jawabanText;

    void awake() override { registerInstance(instance); }
    void start() override;

    // ---- buttons
    void sendingToEmail();
    void closeTambahSoal();
    void OnBtn_Close(std::string sceneState);

    // ---- steps
    std::string getFBNameText() const;
    void sendRequest(const std::string& URL, const std::string& jsonString);
    kiru::Routine WaitForRequest(std::shared_ptr<kiru::HttpRequest> www);
    void _popupResult(const std::string& text);
    void countSubmit();
    // A send is under way (the loading screen is up).
    bool sending() const { return sending_; }

    // The request body: {"name":..,"fbid":..,"question":..,"answer":..}, no white space,
    // each value a JSON string (a quotation mark, a reverse solidus or a control character
    // escaped, every other character as it is).
    static std::string requestBody(const std::string& name, const std::string& fbid, const std::string& question,
                                   const std::string& answer);

private:
    void click();
    // Leaves for the menu scene through the transition; the menu opens without its lists.
    void leaveForMenu();
    void showSendsLeft();
    bool sending_ = false;
};
