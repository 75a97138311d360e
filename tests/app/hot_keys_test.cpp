// Help topics of menu positions and dialog fields.
#include <gtest/gtest.h>

#include "app/program.h"
#include "ui/help_viewer.h"

TEST(HelpTopics, FieldTopicsFollowTheirDialogs) {
  struct Case {
    int field, topic;
  };
  // Field 29 is the Wilcoxon direction (menu topic 31), 49 the sign test's (32),
  // 94 the regression confidence level (69); the rest as the topic table has them.
  for (Case c : {Case{1, 42}, {6, 42}, {7, 43}, {19, 44}, {20, 46}, {27, 46}, {29, 31},
                 {33, 43}, {45, 49}, {49, 32}, {68, 53}, {91, 69}, {92, 68}, {94, 69},
                 {100, 19}, {102, 58}})
    EXPECT_EQ(app::fieldHelpTopic(c.field), c.topic) << "field " << c.field;
}

TEST(HelpTopics, MenuTopics) {
  struct Case {
    int menu, item, topic;
  };
  for (Case c : {Case{1, 0, 5}, {1, 1, 6}, {1, 2, 10}, {1, 5, 13}, {2, 0, 14}, {2, 4, 18},
                 {3, 0, 19}, {4, 4, 28}, {5, 0, 29}, {5, 2, 31}, {5, 8, 37}, {6, 0, 38},
                 {6, 3, 41}})
    EXPECT_EQ(ui::menuHelpTopic(c.menu, c.item), c.topic) << c.menu << "/" << c.item;
}
