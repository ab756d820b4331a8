#include "cli/TargetPlan.h"

#include "extract/PathSafety.h"
#include "gzip/GzName.h"

TargetPlan PlanTarget(const std::string& entryName, const NamingOptions& naming,
                      const OutputFolder& folder) {
    TargetPlan plan;
    plan.target = TargetOf(entryName, naming);
    const std::string path = plan.target.Path();
    if (HoldsNulByte(entryName) || !folder.Holds(path))
        plan.verdict = TargetVerdict::Unsafe;
    else if (!folder.FitsWindowsPaths(path))
        plan.verdict = TargetVerdict::TooLong;
    else if (plan.target.decompress)
        plan.plain = PlainNameOf(path);
    return plan;
}

std::string NotWrittenReason(TargetVerdict verdict) {
    if (verdict == TargetVerdict::TooLong) return "its path would be longer than Windows allows";
    return "its name would lead outside the folder, or name a device or a stream";
}
