// gameState.h -- the one global game record and the byte-exact records in it.
//
// Every record here lies in memory exactly as it lies in save files and in
// the data tables, so reading and writing is a plain byte copy. All numbers
// are signed; int16 fields are little-endian (the only byte order we build for).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A hero's status byte: 정상, 중독, 수면, 기절.
enum HeroStatus : int8_t {
    STATUS_NORMAL = 0,
    STATUS_POISONED = 1,
    STATUS_ASLEEP = 2,
    STATUS_FAINTED = 3,
};

// The item kinds (InventorySlot::kind) the rules give a meaning. Besides
// these, each odd kind 31..47 is the key of a locked spot: kind k opens object k - 1.
enum ItemKind : int {
    ITEM_HP_TONIC = 19,      // hp + value
    ITEM_STRENGTH = 20,      // strength + value
    ITEM_AP_TONIC = 21,      // ap + value
    ITEM_ANTIDOTE = 22,      // cures poison
    ITEM_AP_ELIXIR = 23,     // ap + value, with a line of its own
    ITEM_BAU_REMEDY = 24,    // hp for 바우 alone, never used up
    ITEM_TRADE_FOR_111 = 25, // traded at character 111
    ITEM_PASSAGE_IN = 26,    // through the passage at object 7
    ITEM_PASSAGE_OUT = 27,   // back to the return point
    ITEM_ORE = 28,           // the smith (107) strengthens a weapon
    ITEM_JUMP = 29,          // over the rows at objects 114 and 115
    ITEM_TOKEN_FOR_70 = 30,
    ITEM_TOKEN_FOR_84 = 32,
    ITEM_QUEST_PIECE_1 = 34, // the three pieces character 70 takes
    ITEM_QUEST_PIECE_2 = 36,
    ITEM_QUEST_PIECE_3 = 38,
};

// The story flags (GameState::eventFlags), each set once and never cleared.
// Named after what sets them: a gift of a character, an item used at a
// character or on a locked object (opened), an object searched, a hero joined.
enum StoryFlag : int {
    FLAG_GIFT_OF_74 = 0,
    FLAG_GIFT_OF_77 = 1,
    FLAG_TRADE_AT_111 = 2,
    FLAG_OPENED_30 = 3,
    FLAG_SEARCHED_31 = 4,
    FLAG_TOKEN_SHOWN_70 = 5,
    FLAG_OPENED_32 = 6,
    FLAG_SEARCHED_33 = 7,
    FLAG_TOKEN_GIVEN_84 = 8,
    FLAG_GIFT_OF_95 = 9,
    FLAG_OPENED_34 = 10,
    FLAG_SEARCHED_35 = 11,
    FLAG_OPENED_36 = 12,
    FLAG_SEARCHED_37 = 13,
    FLAG_OPENED_38 = 14,
    FLAG_SEARCHED_39 = 15,
    FLAG_OPENED_40 = 16,
    FLAG_SEARCHED_41 = 17,
    FLAG_OPENED_42 = 18,
    FLAG_SEARCHED_43 = 19,
    FLAG_OPENED_44 = 20,
    FLAG_SEARCHED_45 = 21,
    FLAG_OPENED_46 = 22,
    FLAG_SEARCHED_47 = 23,
    FLAG_JOINED_80 = 24,
    FLAG_JOINED_68 = 25,
    FLAG_JOINED_121 = 26,
    FLAG_MET_70 = 27,
    FLAG_TOLD_BY_81 = 28,
    FLAG_HANDED_OVER = 29,
    FLAG_END_OF_GAME = 30,
    FLAG_GIFT_OF_63 = 31,
    FLAG_GIFT_OF_112 = 32,
};

#pragma pack(push, 1)

struct InventorySlot {
    char name[14];
    int8_t kind;   // effect class 19..47, 0 = empty
    int16_t value; // amount the effect applies
    int8_t count;  // pieces carried
};

struct WeaponRecord {
    char name[10];
    int8_t kind; // weapon class 1..5
    int8_t reach;
    int8_t power;
    int8_t weight;
    int16_t price;
};

struct ArmourRecord {
    char name[10];
    int8_t kind; // non-zero = present
    int8_t power;
    int8_t weight;
    int16_t price;
};

struct AttackSpellRecord {
    char name[14];
    int8_t kind;
    int16_t power;
    int8_t mpCost;
    int8_t learnCost;
    uint8_t spare[2];
};

struct DefenceSpellRecord {
    char name[14];
    int8_t kind; // 1 heal one, 2 heal all, 3 travel, 4 cure, 5 revive
    int16_t power;
    int8_t mpCost;
    int16_t learnCost;
    uint8_t spare[2];
};

struct SkillRecord {
    char name[10];
    int8_t kind;
    int8_t apNeeded;
    int8_t learnCost;
    uint8_t spare[2];
};

struct HeroRecord {
    int8_t battleCol;
    int8_t battleRow;
    char name[10];
    int16_t hp, hpMax;
    int16_t mp, mpMax;
    int16_t ap, apMax;
    int16_t experience;
    int16_t attack;
    int16_t defence;
    int16_t strength;
    int8_t job;    // 1 무사, 2 승려, 3 도둑, 4 도사, 5 사냥꾼
    int8_t status; // a HeroStatus
    int8_t battleFigure;
    WeaponRecord weapon;
    ArmourRecord armour;
    ArmourRecord shield;
    ArmourRecord hat;
    ArmourRecord shoes;
    SkillRecord skills[5];
    AttackSpellRecord attackSpells[10];
    DefenceSpellRecord defenceSpells[10];
};

struct GameState {
    int8_t eventFlags[33];
    int8_t facing;
    int8_t mapNumber;
    int8_t posX;
    int8_t posY;
    int8_t returnMap;
    int8_t returnX;
    int8_t returnY;
    int16_t money;
    int8_t partySize;
    HeroRecord heroes[4];
    AttackSpellRecord attackSpellBag[10];
    DefenceSpellRecord defenceSpellBag[10];
    SkillRecord skillBag[10];
    WeaponRecord weaponBag[10];
    ArmourRecord armourBag[10];
    ArmourRecord shieldBag[10];
    ArmourRecord hatBag[10];
    ArmourRecord shoesBag[10];
    InventorySlot inventory[20];
};

#pragma pack(pop)

static_assert(sizeof(InventorySlot) == 18);
static_assert(offsetof(InventorySlot, kind) == 14 && offsetof(InventorySlot, count) == 17);
static_assert(sizeof(WeaponRecord) == 16);
static_assert(offsetof(WeaponRecord, kind) == 10 && offsetof(WeaponRecord, price) == 14);
static_assert(sizeof(ArmourRecord) == 15);
static_assert(offsetof(ArmourRecord, kind) == 10 && offsetof(ArmourRecord, price) == 13);
static_assert(sizeof(AttackSpellRecord) == 21);
static_assert(offsetof(AttackSpellRecord, power) == 15 &&
              offsetof(AttackSpellRecord, learnCost) == 18);
static_assert(sizeof(DefenceSpellRecord) == 22);
static_assert(offsetof(DefenceSpellRecord, learnCost) == 18 &&
              offsetof(DefenceSpellRecord, spare) == 20);
static_assert(sizeof(SkillRecord) == 15);
static_assert(offsetof(SkillRecord, apNeeded) == 11 && offsetof(SkillRecord, learnCost) == 12);
static_assert(sizeof(HeroRecord) == 616);
static_assert(offsetof(HeroRecord, name) == 2 && offsetof(HeroRecord, hp) == 12);
static_assert(offsetof(HeroRecord, experience) == 24 && offsetof(HeroRecord, strength) == 30);
static_assert(offsetof(HeroRecord, job) == 32 && offsetof(HeroRecord, battleFigure) == 34);
static_assert(offsetof(HeroRecord, weapon) == 35 && offsetof(HeroRecord, armour) == 51);
static_assert(offsetof(HeroRecord, shield) == 66 && offsetof(HeroRecord, hat) == 81);
static_assert(offsetof(HeroRecord, shoes) == 96 && offsetof(HeroRecord, skills) == 111);
static_assert(offsetof(HeroRecord, attackSpells) == 186 &&
              offsetof(HeroRecord, defenceSpells) == 396);
static_assert(offsetof(GameState, facing) == 33 && offsetof(GameState, returnY) == 39);
static_assert(offsetof(GameState, money) == 40 && offsetof(GameState, partySize) == 42);
static_assert(offsetof(GameState, heroes) == 43);
static_assert(offsetof(GameState, attackSpellBag) == 2507);
static_assert(offsetof(GameState, defenceSpellBag) == 2717);
static_assert(offsetof(GameState, skillBag) == 2937);
static_assert(offsetof(GameState, weaponBag) == 3087);
static_assert(offsetof(GameState, armourBag) == 3247);
static_assert(offsetof(GameState, shieldBag) == 3397);
static_assert(offsetof(GameState, hatBag) == 3547);
static_assert(offsetof(GameState, shoesBag) == 3697);
static_assert(offsetof(GameState, inventory) == 3847);
static_assert(sizeof(GameState) == 4207);

constexpr int GAME_STATE_SIZE = 4207;
constexpr int GAME_STATE_HEADER_SIZE = 43;
constexpr int MONEY_MAX = 30000;
constexpr int EVENT_FLAG_COUNT = 33;

constexpr int MAP_COUNT = 27;       // maps 0..26
constexpr int VIEW_ORIGIN_MAX = 50; // the view's origin stays within 0..50 on each axis

extern GameState gameState;

// The heroes in the party: partySize kept to 0..4, so a bad count never
// reaches past the four records.
int partyCount();

// Whether a story flag is set; setting one is for good.
bool storyFlag(StoryFlag flag);
// While set, every story flag storyFlag reads is appended here (the rules
// report follows what each rule asks).
extern std::vector<int>* storyFlagsRead;
void setStoryFlag(StoryFlag flag);

// A place the hero can stand: a map that exists and a view origin on it.
bool isPlace(int map, int x, int y);

// Adds to money or experience with the cap every gain obeys.
int16_t cappedAdd(int16_t value, int gain);
