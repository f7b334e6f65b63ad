#pragma once
// ScriptedServices: the scripted ad networks and native plug-in (--services scripted) as automation
// scripts drive them, one static operation each (`call ScriptedServices.Fill first video`). A step
// that finds nothing to act on fails with the reason; so does every operation on another platform.
//
//   Fill / Fail NET FORMAT   completes the pending loads: NET first|second, FORMAT interstitial|video
//   AutoFill on|off          both networks answer every load with an ad on their next frame
//   Complete / Skip / Close  the ad on screen: watched to the end, left early, or closed
//   Install / Uninstall ID   the installed-apps list of the plug-in
//   AnswerAlert yes|no       the open alert's buttons; EnterText TEXT confirms a text-entry alert
//   ExitChoice CHOICE        the exit page reports a choice ("close", "no", "rateit", a package id)
//   ExpectToast TEXT         a toast shown so far contains TEXT

#include <string>

class ScriptedServices {
public:
    static void Fill(std::string what);
    static void Fail(std::string what);
    static void AutoFill(bool on);
    static void Complete();
    static void Skip();
    static void Close();
    static void Install(std::string package);
    static void Uninstall(std::string package);
    static void AnswerAlert(std::string answer);
    static void EnterText(std::string text);
    static void ExitChoice(std::string choice);
    static void ExpectToast(std::string text);
};
