#pragma once

#include <QByteArray>

// A sheet in markup libxlsxwriter never writes: prefixed names, rich text with a phonetic
// run, ISO dates, _xHHHH_ escapes, cells and rows without positions.
inline const QByteArray kHandWrittenSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row r="2"><x:c r="A2" t="inlineStr"><x:is><x:r><x:t>乾</x:t></x:r><x:r><x:t xml:space="preserve"> 为天</x:t></x:r><x:rPh><x:t>けん</x:t></x:rPh></x:is></x:c>
<x:c t="d"><x:v>2024-02-04T09:05:00</x:v></x:c><x:c t="d"><x:v>2024-02-04</x:v></x:c><x:c t="d"><x:v>21:30:00</x:v></x:c>
<x:c t="str"><x:v>a_x000D_b</x:v></x:c><x:c t="e"><x:v>#N/A</x:v></x:c><x:c t="b"><x:v>0</x:v></x:c><x:c t="n"><x:v>oops</x:v></x:c></x:row>
<x:row><x:c><x:v>7</x:v></x:c></x:row>
</x:sheetData></x:worksheet>)";
