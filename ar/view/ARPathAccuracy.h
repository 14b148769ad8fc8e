#pragma once

// How accurate the AR path is; every configuration is made with `bad` and nothing reads it.
enum class ARPathAccuracy { best, good, bad, unknown };
