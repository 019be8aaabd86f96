// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/KVMessages.h"

#include <deque>
#include <vector>

/// Installed while it lives: records every message box the program would show
/// and answers it with the next of the given answers (wxOK once they run out).
class RecordingMessages : public KVMessages {
public:
    struct Shown {
        wxString m_Text;
        wxString m_Caption;
        long m_Style;
    };

    explicit RecordingMessages(std::deque<int> answers = {})
        : m_Answers(std::move(answers))
    {
        Install(this);
    }
    ~RecordingMessages() override { Install(nullptr); }

    int Show(const wxString& text, const wxString& caption, long style, wxWindow*) override
    {
        m_Shown.push_back({text, caption, style});
        if (m_Answers.empty())
            return wxOK;
        const int answer = m_Answers.front();
        m_Answers.pop_front();
        return answer;
    }

    std::vector<Shown> m_Shown;

private:
    std::deque<int> m_Answers;
};
