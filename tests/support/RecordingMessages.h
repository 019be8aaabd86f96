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

    /// Single choices: recorded, answered with the next of m_ChoiceAnswers
    /// (an index, -1 for Cancel), or with the preselected entry once they
    /// run out.
    int Choose(const wxString& message, const wxString& caption, const wxArrayString& choices, int initial,
               wxWindow*) override
    {
        m_Choices.push_back({message, caption, choices, initial});
        if (m_ChoiceAnswers.empty())
            return initial;
        const int answer = m_ChoiceAnswers.front();
        m_ChoiceAnswers.pop_front();
        return answer;
    }

    /// Text entries: recorded with their default text, answered with the
    /// next of m_TextAnswers; Cancel once they run out.
    bool EnterText(const wxString& message, const wxString& caption, wxString& text, wxWindow*) override
    {
        m_TextEntries.push_back({message, caption, text});
        if (m_TextAnswers.empty())
            return false;
        text = m_TextAnswers.front();
        m_TextAnswers.pop_front();
        return true;
    }

    /// File choices: the message and wildcard recorded, answered with the
    /// next of m_FileAnswers; Cancel (empty) once they run out.
    wxString ChooseFileToOpen(const wxString& message, const wxString& wildcard, wxWindow*) override
    {
        m_FileChoices.push_back({message, wildcard, wxString()});
        if (m_FileAnswers.empty())
            return wxString();
        const wxString answer = m_FileAnswers.front();
        m_FileAnswers.pop_front();
        return answer;
    }

    struct TextEntry {
        wxString m_Message;
        wxString m_Caption;
        wxString m_Default;
    };

    struct Choice {
        wxString m_Message;
        wxString m_Caption;
        wxArrayString m_Choices;
        int m_Initial;
    };

    std::vector<Shown> m_Shown;
    std::vector<Choice> m_Choices;
    std::deque<int> m_ChoiceAnswers;
    std::vector<TextEntry> m_TextEntries;
    std::deque<wxString> m_TextAnswers;
    std::vector<TextEntry> m_FileChoices; // message, wildcard
    std::deque<wxString> m_FileAnswers;

private:
    std::deque<int> m_Answers;
};
