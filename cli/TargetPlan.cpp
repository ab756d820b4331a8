#include "cli/TargetPlan.h"

#include "extract/PathSafety.h"
#include "gzip/GzName.h"
#include "text/WindowsNames.h"

TargetPlan PlanTarget(const std::string& entryName, const NamingOptions& naming,
                      const OutputFolder& folder) {
    TargetPlan plan;
    plan.target = TargetOf(entryName, naming);
    plan.path = plan.target.Path();
    const std::string& path = plan.path;
    if (HoldsNulByte(entryName) || !folder.Holds(path))
        plan.verdict = TargetVerdict::Unsafe;
    else if (!folder.FitsWindowsPaths(path))
        plan.verdict = TargetVerdict::TooLong;
    // Separators are not among the refused characters: the whole path
    // holds one where a part of it does. Windows makes no file of such a
    // name, so neither does the tree that stands for what it makes.
    else if (HasRefusedCharacter(path))
        plan.verdict = TargetVerdict::Refused;
    else if (plan.target.decompress)
        plan.plain = PlainNameOf(path);
    return plan;
}

std::string NotWrittenReason(TargetVerdict verdict) {
    if (verdict == TargetVerdict::TooLong) return "its path would be longer than Windows allows";
    if (verdict == TargetVerdict::Refused)
        return "its name holds a character Windows refuses in file names "
               "(a control character or one of \" * : < > ? |)";
    return "its name would lead outside the folder, or name a device or a stream";
}
