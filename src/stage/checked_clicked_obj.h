#pragma once
// A diagnostic aid: logs the element the UI selected whenever a press starts over the UI.
#include "engine/object.h"

class CheckedClickedObj : public kiru::Component {
public:
    void update() override;
};
