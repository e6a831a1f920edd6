// The target-skill window (13): the result of disguise, transform, first
// aid and treatment, and running the skill again.
#pragma once

// Opens the window anew on the result in targetSkillResult.
void openTargetSkillWindow();
