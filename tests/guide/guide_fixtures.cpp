/*
 * Holds the sample XMLTV guide as one constant text, handed out as a fresh byte array on each
 * call. Well-formed entries stand beside ones with missing or impossible values, so a change to
 * one entry can alter what a reader's test expects.
 */
#include "guide_fixtures.h"

// Kept out of the test's own file: moc cannot read this raw string.
QByteArray sampleGuide() {
    // The declaration follows the opening bracket directly because XML allows nothing before it,
    // not even a line break. Offsets matter when working out times: 12:00 +0130 is 10:30 UTC, and
    // 15:00 -0500 is 20:00 UTC.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE tv SYSTEM "xmltv.dtd">
<tv generator-info-name="x">
  <channel id="bbc1.uk">
    <display-name lang="en">BBC One</display-name>
    <display-name>BBC 1 HD</display-name>
    <icon src="http://i/bbc1.png"/>
  </channel>
  <channel id="">
    <display-name>No id</display-name>
  </channel>
  <channel id="mbc.ae"><display-name>إم بي سي</display-name><icon src="file:///x.png"/></channel>
  <programme start="20270104120000 +0130" stop="20270104130000 +0130" channel="bbc1.uk" catchup-id="c-1">
    <title lang="en">News &amp; Weather</title>
    <title lang="fr">Nouvelles</title>
    <sub-title>Midday</sub-title>
    <desc><![CDATA[Headlines <live>]]> and more</desc>
    <category>News</category>
    <category>Current affairs</category>
    <icon src="https://i/news.png"/>
    <rating><value>PG</value></rating>
  </programme>
  <programme start="202701041300" stop="202701041400" channel="bbc1.uk"><title>No seconds, no offset</title></programme>
  <programme start="20270104140000 +0000" stop="20270104133000 +0000" channel="bbc1.uk"><title>Stops before it starts</title></programme>
  <programme start="20271304140000 +0000" stop="20271304150000 +0000" channel="bbc1.uk"><title>Month 13</title></programme>
  <programme start="20270104140000 +0000" stop="20270104150000 +0000"><title>No channel</title></programme>
  <programme start="20270104150000 -0500" channel="mbc.ae"><title>مسلسل</title></programme>
</tv>
)";
}
